package javax.microedition.lcdui;

public class ChoiceGroup extends Item implements Choice {
    private final ChoiceElements elements;
    private final int type;
    // The element the user is on while the group has the focus.
    private int focus;

    public ChoiceGroup(String label, int choiceType) {
        this(label, choiceType, new String[0], null);
    }

    public ChoiceGroup(String label, int choiceType, String[] stringElements,
            Image[] imageElements) {
        super(label);
        // A choice group lives in a form, where a list's IMPLICIT kind would have no command
        // to fire.
        if (choiceType != EXCLUSIVE && choiceType != MULTIPLE && choiceType != POPUP) {
            throw new IllegalArgumentException("bad choice type: " + choiceType);
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        elements = new ChoiceElements(choiceType, stringElements, imageElements);
        type = choiceType;
    }

    public int size() {
        return elements.size();
    }

    public String getString(int elementNum) {
        return elements.getString(elementNum);
    }

    public Image getImage(int elementNum) {
        return elements.getImage(elementNum);
    }

    public int append(String stringPart, Image imagePart) {
        int index = elements.append(stringPart, imagePart);
        changed();
        return index;
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        elements.insert(elementNum, stringPart, imagePart);
        changed();
    }

    public void delete(int elementNum) {
        elements.delete(elementNum);
        changed();
    }

    public void deleteAll() {
        elements.deleteAll();
        changed();
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        elements.set(elementNum, stringPart, imagePart);
        changed();
    }

    public boolean isSelected(int elementNum) {
        return elements.isSelected(elementNum);
    }

    public int getSelectedIndex() {
        return elements.getSelectedIndex();
    }

    public int getSelectedFlags(boolean[] selectedArray_return) {
        return elements.getSelectedFlags(selectedArray_return);
    }

    public void setSelectedIndex(int elementNum, boolean selected) {
        elements.setSelectedIndex(elementNum, selected);
        changed();
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        elements.setSelectedFlags(selectedArray);
        changed();
    }

    public void setFitPolicy(int fitPolicy) {
        elements.setFitPolicy(fitPolicy);
        changed();
    }

    public int getFitPolicy() {
        return elements.getFitPolicy();
    }

    public void setFont(int elementNum, Font font) {
        elements.setFont(elementNum, font);
        changed();
    }

    public Font getFont(int elementNum) {
        return elements.getFont(elementNum);
    }

    // --- In a form. A popup shows its selected element on one line, which LEFT and RIGHT
    // change; the other kinds show every element, and the user moves between them. ---

    boolean isFocusable() {
        return true;
    }

    boolean drawsOwnFocus() {
        return type != POPUP;
    }

    int contentHeight(int width) {
        int size = elements.size();
        if (size == 0) {
            return Font.getDefaultFont().getHeight() + 2;
        }
        if (type == POPUP) {
            return elements.rowHeight(Math.max(0, elements.getSelectedIndex()), width);
        }
        return elements.rowTop(size, width);
    }

    int focusTop(int width) {
        return type == POPUP ? 0 : elements.rowTop(focusedElement(), width);
    }

    int focusBottom(int width) {
        if (type == POPUP || elements.size() == 0) {
            return contentHeight(width);
        }
        int i = focusedElement();
        return elements.rowTop(i, width) + elements.rowHeight(i, width);
    }

    void paintContent(Graphics g, int width, int height, boolean focused) {
        int size = elements.size();
        if (size == 0) {
            return;
        }
        if (type == POPUP) {
            // The row is drawn as the form draws the item; an arrow marks that it pops up.
            int selected = Math.max(0, elements.getSelectedIndex());
            int ink = g.getColor();
            elements.paintRow(g, selected, 0, width - height, focused);
            g.setColor(focused ? ScreenKit.INK : ScreenKit.PAPER);
            g.fillRect(width - height, 0, height, height);
            g.setColor(ink);
            int mid = width - height / 2;
            g.fillTriangle(mid - 4, height / 2 - 2, mid + 4, height / 2 - 2, mid, height / 2 + 3);
            return;
        }
        int top = 0;
        int focusAt = focused ? focusedElement() : -1;
        for (int i = 0; i < size; i++) {
            elements.paintRow(g, i, top, width, i == focusAt);
            top += elements.rowHeight(i, width);
        }
        g.setColor(ScreenKit.INK);
    }

    void focusIn(int direction) {
        int size = elements.size();
        if (direction == Canvas.UP) {
            focus = size - 1;
        } else if (direction == Canvas.DOWN) {
            focus = 0;
        } else {
            focus = Math.max(0, elements.getSelectedIndex());
        }
    }

    boolean itemKey(int keyCode, boolean repeated) {
        int action = ScreenKit.action(keyCode, true);
        int size = elements.size();
        if (size == 0) {
            return false;
        }
        if (type == POPUP) {
            int selected = Math.max(0, elements.getSelectedIndex());
            int next;
            if (action == Canvas.LEFT) {
                next = Math.max(0, selected - 1);
            } else if (action == Canvas.RIGHT) {
                next = Math.min(size - 1, selected + 1);
            } else if (action == Canvas.FIRE) {
                next = (selected + 1) % size;
            } else {
                return false;
            }
            if (next != selected) {
                elements.setSelectedIndex(next, true);
                userChanged();
            }
            return true;
        }
        int at = focusedElement();
        if (action == Canvas.UP || action == Canvas.DOWN) {
            int next = at + (action == Canvas.UP ? -1 : 1);
            if (next < 0 || next >= size) {
                return false;
            }
            focus = next;
            changed();
            return true;
        }
        if (action == Canvas.FIRE) {
            if (elements.choose(at)) {
                userChanged();
            }
            return true;
        }
        return false;
    }

    // The focused element, kept within the elements there are now.
    private int focusedElement() {
        focus = Math.max(0, Math.min(focus, elements.size() - 1));
        return focus;
    }

    // One line of the default font per element, as wide as the screen.
    int minimumContentWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int minimumContentHeight() {
        return Math.max(1, elements.size()) * Font.getDefaultFont().getHeight();
    }
}
