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

    int size() {
        return elements.size();
    }

    String getString(int elementNum) {
        return element(elementNum).text;
    }

    Image getImage(int elementNum) {
        return element(elementNum).image;
    }

    int append(String stringPart, Image imagePart) {
        insert(elements.size(), stringPart, imagePart);
        return elements.size() - 1;
    }

    void insert(int elementNum, String stringPart, Image imagePart) {
        if (elementNum < 0 || elementNum > elements.size()) {
            throw new IndexOutOfBoundsException();
        }
        Element e = new Element(stringPart, imagePart);
        e.selected = type != Choice.MULTIPLE && elements.isEmpty();
        elements.insertElementAt(e, elementNum);
    }

    void delete(int elementNum) {
        boolean wasSelected = element(elementNum).selected;
        elements.removeElementAt(elementNum);
        // The selection moves to the element that takes the deleted one's place, or to the
        // new last element.
        if (wasSelected && type != Choice.MULTIPLE && !elements.isEmpty()) {
            element(Math.min(elementNum, elements.size() - 1)).selected = true;
        }
    }

    void deleteAll() {
        elements.removeAllElements();
    }

    void set(int elementNum, String stringPart, Image imagePart) {
        element(elementNum).set(stringPart, imagePart);
    }

    boolean isSelected(int elementNum) {
        return element(elementNum).selected;
    }

    int getSelectedIndex() {
        if (type != Choice.MULTIPLE) {
            for (int i = 0; i < elements.size(); i++) {
                if (element(i).selected) {
                    return i;
                }
            }
        }
        return -1;
    }

    int getSelectedFlags(boolean[] selectedArray_return) {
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

    void setSelectedIndex(int elementNum, boolean selected) {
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

    void setSelectedFlags(boolean[] selectedArray) {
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

    void setFitPolicy(int fitPolicy) {
        if (fitPolicy != Choice.TEXT_WRAP_DEFAULT && fitPolicy != Choice.TEXT_WRAP_ON
                && fitPolicy != Choice.TEXT_WRAP_OFF) {
            throw new IllegalArgumentException("bad fit policy: " + fitPolicy);
        }
        this.fitPolicy = fitPolicy;
    }

    int getFitPolicy() {
        return fitPolicy;
    }

    void setFont(int elementNum, Font font) {
        element(elementNum).font = font;
    }

    Font getFont(int elementNum) {
        Font font = element(elementNum).font;
        return font == null ? Font.getDefaultFont() : font;
    }

    private Element element(int elementNum) {
        if (elementNum < 0 || elementNum >= elements.size()) {
            throw new IndexOutOfBoundsException();
        }
        return (Element) elements.elementAt(elementNum);
    }
}
