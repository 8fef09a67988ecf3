package javax.microedition.lcdui;

import java.util.Vector;

// The elements of a list or choice group and which of them are selected. In every kind but
// MULTIPLE exactly one element is selected while there are any.
final class ChoiceElements {
    // One element: its text, image, font (null for the default) and selection.
    private static final class Element {
        String text;
        Image image;
        Font font;
        boolean selected;

        Element(String text, Image image) {
            set(text, image);
        }

        void set(String text, Image image) {
            if (text == null) {
                throw new NullPointerException();
            }
            this.text = text;
            this.image = Image.snapshot(image);
        }
    }

    private final int type;
    private final Vector elements = new Vector();
    private int fitPolicy = Choice.TEXT_WRAP_DEFAULT;

    // TYPE has been checked by the list or choice group, which allow different kinds.
    ChoiceElements(int type, String[] texts, Image[] images) {
        this.type = type;
        if (texts == null) {
            return;
        }
        if (images != null && images.length != texts.length) {
            throw new IllegalArgumentException("there are not as many images as texts");
        }
        // Every text is checked before any is taken.
        for (int i = 0; i < texts.length; i++) {
            if (texts[i] == null) {
                throw new NullPointerException();
            }
        }
        for (int i = 0; i < texts.length; i++) {
            append(texts[i], images == null ? null : images[i]);
        }
    }

    synchronized int size() {
        return elements.size();
    }

    synchronized String getString(int elementNum) {
        return element(elementNum).text;
    }

    synchronized Image getImage(int elementNum) {
        return element(elementNum).image;
    }

    synchronized int append(String stringPart, Image imagePart) {
        insert(elements.size(), stringPart, imagePart);
        return elements.size() - 1;
    }

    synchronized void insert(int elementNum, String stringPart, Image imagePart) {
        if (elementNum < 0 || elementNum > elements.size()) {
            throw new IndexOutOfBoundsException();
        }
        Element e = new Element(stringPart, imagePart);
        e.selected = type != Choice.MULTIPLE && elements.isEmpty();
        elements.insertElementAt(e, elementNum);
    }

    synchronized void delete(int elementNum) {
        boolean wasSelected = element(elementNum).selected;
        elements.removeElementAt(elementNum);
        // The selection moves to the element that takes the deleted one's place, or to the
        // new last element.
        if (wasSelected && type != Choice.MULTIPLE && !elements.isEmpty()) {
            element(Math.min(elementNum, elements.size() - 1)).selected = true;
        }
    }

    synchronized void deleteAll() {
        elements.removeAllElements();
    }

    synchronized void set(int elementNum, String stringPart, Image imagePart) {
        element(elementNum).set(stringPart, imagePart);
    }

    synchronized boolean isSelected(int elementNum) {
        return element(elementNum).selected;
    }

    synchronized int getSelectedIndex() {
        if (type != Choice.MULTIPLE) {
            for (int i = 0; i < elements.size(); i++) {
                if (element(i).selected) {
                    return i;
                }
            }
        }
        return -1;
    }

    synchronized int getSelectedFlags(boolean[] selectedArray_return) {
        if (selectedArray_return.length < elements.size()) {
            throw new IllegalArgumentException("the array is shorter than the choice");
        }
        int count = 0;
        for (int i = 0; i < selectedArray_return.length; i++) {
            boolean selected = i < elements.size() && element(i).selected;
            selectedArray_return[i] = selected;
            if (selected) {
                count++;
            }
        }
        return count;
    }

    synchronized void setSelectedIndex(int elementNum, boolean selected) {
        Element e = element(elementNum);
        if (type == Choice.MULTIPLE) {
            e.selected = selected;
        } else if (selected) {
            // Choosing one element of an exclusive choice gives up the others; an exclusive
            // element cannot be deselected except by choosing another.
            for (int i = 0; i < elements.size(); i++) {
                element(i).selected = i == elementNum;
            }
        }
    }

    synchronized void setSelectedFlags(boolean[] selectedArray) {
        if (selectedArray.length < elements.size()) {
            throw new IllegalArgumentException("the array is shorter than the choice");
        }
        if (type == Choice.MULTIPLE) {
            for (int i = 0; i < elements.size(); i++) {
                element(i).selected = selectedArray[i];
            }
            return;
        }
        // An exclusive choice takes the first element flagged, or the first of all.
        int chosen = 0;
        for (int i = elements.size() - 1; i >= 0; i--) {
            if (selectedArray[i]) {
                chosen = i;
            }
        }
        if (!elements.isEmpty()) {
            setSelectedIndex(chosen, true);
        }
    }

    synchronized void setFitPolicy(int fitPolicy) {
        if (fitPolicy != Choice.TEXT_WRAP_DEFAULT && fitPolicy != Choice.TEXT_WRAP_ON
                && fitPolicy != Choice.TEXT_WRAP_OFF) {
            throw new IllegalArgumentException("bad fit policy: " + fitPolicy);
        }
        this.fitPolicy = fitPolicy;
    }

    synchronized int getFitPolicy() {
        return fitPolicy;
    }

    synchronized void setFont(int elementNum, Font font) {
        element(elementNum).font = font;
    }

    synchronized Font getFont(int elementNum) {
        Font font = element(elementNum).font;
        return font == null ? Font.getDefaultFont() : font;
    }

    // --- How the elements are drawn: one row each, a marker for the selection in the kinds
    // that have one, then the image, then the text (wrapped if the fit policy asks for it). ---

    // The height of element i's row when the rows are `width` wide.
    synchronized int rowHeight(int i, int width) {
        Element e = element(i);
        Font font = e.font == null ? Font.getDefaultFont() : e.font;
        int textHeight = font.getHeight();
        if (fitPolicy == Choice.TEXT_WRAP_ON) {
            textHeight *= ScreenKit.wrap(e.text, font, width - textLeft(e, font)).length;
        }
        int imageHeight = e.image == null ? 0 : e.image.getHeight();
        return Math.max(textHeight, imageHeight) + 2;
    }

    // The top of element i's row, the rows starting at 0; size() gives the bottom of the last.
    synchronized int rowTop(int i, int width) {
        int top = 0;
        for (int j = 0; j < i && j < elements.size(); j++) {
            top += rowHeight(j, width);
        }
        return top;
    }

    // Draws element i's row at `top`, inverted when it has the focus.
    synchronized void paintRow(Graphics g, int i, int top, int width, boolean focused) {
        Element e = element(i);
        Font font = e.font == null ? Font.getDefaultFont() : e.font;
        int height = rowHeight(i, width);
        ScreenKit.row(g, 0, top, width, height, focused);
        int x = ScreenKit.MARGIN;
        int box = font.getHeight() - 6;
        if (type == Choice.EXCLUSIVE) {
            g.drawArc(x, top + 4, box, box, 0, 360);
            if (e.selected) {
                g.fillArc(x + 2, top + 6, box - 4, box - 4, 0, 360);
            }
        } else if (type == Choice.MULTIPLE) {
            g.drawRect(x, top + 4, box - 1, box - 1);
            if (e.selected) {
                g.fillRect(x + 2, top + 6, box - 4, box - 4);
            }
        }
        if (e.image != null) {
            g.drawImage(e.image, x + marker(font), top + 1, Graphics.TOP | Graphics.LEFT);
        }
        int left = textLeft(e, font);
        g.setFont(font);
        if (fitPolicy == Choice.TEXT_WRAP_ON) {
            String[] lines = ScreenKit.wrap(e.text, font, width - left);
            for (int j = 0; j < lines.length; j++) {
                g.drawString(lines[j], left, top + 1 + j * font.getHeight(),
                        Graphics.TOP | Graphics.LEFT);
            }
        } else {
            g.drawString(ScreenKit.fit(e.text, font, width - left - ScreenKit.MARGIN), left,
                    top + 1, Graphics.TOP | Graphics.LEFT);
        }
    }

    // The room the selection marker takes at the start of a row.
    private int marker(Font font) {
        return type == Choice.EXCLUSIVE || type == Choice.MULTIPLE ? font.getHeight() : 0;
    }

    private int textLeft(Element e, Font font) {
        int left = ScreenKit.MARGIN + marker(font);
        if (e.image != null) {
            left += e.image.getWidth() + ScreenKit.MARGIN;
        }
        return left;
    }

    // Chooses element i as the user does: an exclusive choice selects it (true when that
    // changed the selection), a multiple one turns it on or off.
    synchronized boolean choose(int i) {
        Element e = element(i);
        if (type == Choice.MULTIPLE) {
            e.selected = !e.selected;
            return true;
        }
        if (e.selected) {
            return false;
        }
        setSelectedIndex(i, true);
        return true;
    }

    private Element element(int elementNum) {
        if (elementNum < 0 || elementNum >= elements.size()) {
            throw new IndexOutOfBoundsException();
        }
        return (Element) elements.elementAt(elementNum);
    }
}
