package javax.microedition.lcdui;

public class ChoiceGroup extends Item implements Choice {
    private final ChoiceElements elements;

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

    // One line of the default font per element, as wide as the screen.
    int minimumContentWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int minimumContentHeight() {
        return Math.max(1, elements.size()) * Font.getDefaultFont().getHeight();
    }
}
