package javax.microedition.lcdui;

public class List extends Screen implements Choice {
    // The command an IMPLICIT list sends when the user picks an element, until the game
    // names its own.
    public static final Command SELECT_COMMAND = new Command("Select", Command.SCREEN, 0);

    private final ChoiceElements elements;
    private final int type;
    private Command selectCommand;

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

    // A list is drawn by the phone's own list screen, which shows the title and ticker; these
    // are where it will be told of new ones.
    public void setTicker(Ticker ticker) {
        super.setTicker(ticker);
    }

    public void setTitle(String s) {
        super.setTitle(s);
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
        return elements.append(stringPart, imagePart);
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        elements.insert(elementNum, stringPart, imagePart);
    }

    public void delete(int elementNum) {
        elements.delete(elementNum);
    }

    public void deleteAll() {
        elements.deleteAll();
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        elements.set(elementNum, stringPart, imagePart);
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
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        elements.setSelectedFlags(selectedArray);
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
    }

    public int getFitPolicy() {
        return elements.getFitPolicy();
    }

    public void setFont(int elementNum, Font font) {
        elements.setFont(elementNum, font);
    }

    public Font getFont(int elementNum) {
        return elements.getFont(elementNum);
    }

    Command getSelectCommand() {
        return selectCommand;
    }
}
