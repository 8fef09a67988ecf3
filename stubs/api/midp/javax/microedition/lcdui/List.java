package javax.microedition.lcdui;

public class List extends Screen implements Choice {
    // The command an IMPLICIT list sends when the user picks an element, until the game
    // names its own.
    public static final Command SELECT_COMMAND = new Command("Select", Command.SCREEN, 0);

    private final ChoiceElements elements;
    private final int type;
    private Command selectCommand;
    // The element the user is on; in an IMPLICIT list it is the selected one.
    private int focus;
    // How far the rows are scrolled up, in pixels, and the height of the view they were last
    // painted in.
    private int scroll;
    private int viewHeight = Displayable.SCREEN_HEIGHT;

    public List(String title, int listType) {
        this(title, listType, new String[0], null);
    }

    public List(String title, int listType, String[] stringElements, Image[] imageElements) {
        // A list fills the screen, where a POPUP would have nothing to pop up over.
        if (listType != EXCLUSIVE && listType != MULTIPLE && listType != IMPLICIT) {
            throw new IllegalArgumentException("bad list type: " + listType);
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        elements = new ChoiceElements(listType, stringElements, imageElements);
        type = listType;
        selectCommand = listType == IMPLICIT ? SELECT_COMMAND : null;
        setTitle(title);
    }

    // A new title or ticker is drawn at once.
    public void setTicker(Ticker ticker) {
        super.setTicker(ticker);
        requestRepaint();
    }

    public void setTitle(String s) {
        super.setTitle(s);
        requestRepaint();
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
        requestRepaint();
        return index;
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        elements.insert(elementNum, stringPart, imagePart);
        requestRepaint();
    }

    public void delete(int elementNum) {
        elements.delete(elementNum);
        requestRepaint();
    }

    public void deleteAll() {
        elements.deleteAll();
        requestRepaint();
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        elements.set(elementNum, stringPart, imagePart);
        requestRepaint();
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

    // The user's place moves to an element the game selects.
    public void setSelectedIndex(int elementNum, boolean selected) {
        elements.setSelectedIndex(elementNum, selected);
        if (selected) {
            focus = elementNum;
        }
        requestRepaint();
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        elements.setSelectedFlags(selectedArray);
        requestRepaint();
    }

    // Removing the select command leaves the list without one.
    public void removeCommand(Command cmd) {
        if (cmd != null && cmd == selectCommand) {
            selectCommand = null;
        }
        super.removeCommand(cmd);
    }

    // Only an IMPLICIT list has a select command; the game's own command also joins the
    // list's commands, while SELECT_COMMAND stays the phone's.
    public void setSelectCommand(Command command) {
        if (type != IMPLICIT) {
            return;
        }
        if (command != null && command != SELECT_COMMAND) {
            addCommand(command);
        }
        selectCommand = command;
    }

    public void setFitPolicy(int fitPolicy) {
        elements.setFitPolicy(fitPolicy);
        requestRepaint();
    }

    public int getFitPolicy() {
        return elements.getFitPolicy();
    }

    public void setFont(int elementNum, Font font) {
        elements.setFont(elementNum, font);
        requestRepaint();
    }

    public Font getFont(int elementNum) {
        return elements.getFont(elementNum);
    }

    Command getSelectCommand() {
        return selectCommand;
    }

    // --- Drawing and keys: one row per element, the focused one inverted; UP and DOWN move,
    // the select key chooses (or, in an IMPLICIT list, sends the select command). ---

    void paintContent(Graphics g, int width, int height) {
        viewHeight = height;
        int size = elements.size();
        if (size == 0) {
            return;
        }
        int at = focusedElement();
        reveal(at, width);
        int top = -scroll;
        for (int i = 0; i < size && top < height; i++) {
            int rowHeight = elements.rowHeight(i, width);
            if (top + rowHeight > 0) {
                elements.paintRow(g, i, top, width, i == at);
            }
            top += rowHeight;
        }
        g.setColor(ScreenKit.INK);
    }

    boolean contentKey(int keyCode, boolean repeated) {
        int size = elements.size();
        int action = ScreenKit.action(keyCode, true);
        if (size == 0) {
            return false;
        }
        int at = focusedElement();
        if (action == Canvas.UP || action == Canvas.DOWN) {
            int next = Math.max(0, Math.min(at + (action == Canvas.UP ? -1 : 1), size - 1));
            if (next == at) {
                return false;
            }
            focus = next;
            if (type == IMPLICIT) {
                elements.setSelectedIndex(next, true);
            }
            return true;
        }
        if (action != Canvas.FIRE) {
            return false;
        }
        if (type == IMPLICIT) {
            Command command = selectCommand;
            if (command != null) {
                invokeCommand(command);
            }
            return false;
        }
        return elements.choose(at);
    }

    // The focused element, kept within the elements there are now; an IMPLICIT list's is its
    // selected one.
    private int focusedElement() {
        if (type == IMPLICIT && elements.getSelectedIndex() >= 0) {
            focus = elements.getSelectedIndex();
        }
        focus = Math.max(0, Math.min(focus, elements.size() - 1));
        return focus;
    }

    // Scrolls so that element i's row is in view.
    private void reveal(int i, int width) {
        int top = elements.rowTop(i, width);
        int bottom = top + elements.rowHeight(i, width);
        if (bottom > scroll + viewHeight) {
            scroll = bottom - viewHeight;
        }
        if (top < scroll) {
            scroll = top;
        }
        scroll = Math.max(0, Math.min(scroll, elements.rowTop(elements.size(), width)
                - viewHeight));
    }
}
