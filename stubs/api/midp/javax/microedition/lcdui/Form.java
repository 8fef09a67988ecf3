package javax.microedition.lcdui;

import java.util.Vector;

public class Form extends Screen {
    private final Vector items = new Vector();

    public Form(String title) {
        setTitle(title);
    }

    public Form(String title, Item[] content) {
        setTitle(title);
        if (content != null) {
            for (int i = 0; i < content.length; i++) {
                append(content[i]);
            }
        }
    }

    public int append(Item item) {
        if (item == null) {
            throw new NullPointerException();
        }
        items.addElement(item);
        return items.size() - 1;
    }

    public int append(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        return append(new StringItem(null, str));
    }

    public void insert(int itemNum, Item item) {
        items.insertElementAt(item, itemNum);
    }

    public void set(int itemNum, Item item) {
        items.setElementAt(item, itemNum);
    }

    public Item get(int itemNum) {
        return (Item) items.elementAt(itemNum);
    }

    public void delete(int itemNum) {
        items.removeElementAt(itemNum);
    }

    public void deleteAll() {
        items.removeAllElements();
    }

    public int size() {
        return items.size();
    }
}
