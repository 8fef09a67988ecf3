package javax.microedition.lcdui;

import java.util.Vector;

public class Form extends Screen {
    private final Vector items = new Vector();
    private ItemStateListener itemStateListener;

    public Form(String title) {
        setTitle(title);
    }

    public Form(String title, Item[] items) {
        this(title);
        if (items == null) {
            return;
        }
        // Every item is checked before any is taken, so that a refused array leaves all of
        // its items free for another form.
        for (int i = 0; i < items.length; i++) {
            if (items[i].getOwner() != null) {
                throw new IllegalStateException("the item belongs to another screen");
            }
            for (int j = 0; j < i; j++) {
                if (items[j] == items[i]) {
                    throw new IllegalStateException("the item is given twice");
                }
            }
        }
        for (int i = 0; i < items.length; i++) {
            append(items[i]);
        }
    }

    public int append(Item item) {
        item.attachTo(this);
        items.addElement(item);
        return items.size() - 1;
    }

    public int append(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        return append(new StringItem(null, str));
    }

    public int append(Image img) {
        if (img == null) {
            throw new NullPointerException();
        }
        return append(new ImageItem(null, img, ImageItem.LAYOUT_DEFAULT, null));
    }

    public void insert(int itemNum, Item item) {
        if (itemNum < 0 || itemNum > items.size()) {
            throw new IndexOutOfBoundsException();
        }
        item.attachTo(this);
        items.insertElementAt(item, itemNum);
    }

    public void delete(int itemNum) {
        get(itemNum).detach();
        items.removeElementAt(itemNum);
    }

    public void deleteAll() {
        for (int i = 0; i < items.size(); i++) {
            get(i).detach();
        }
        items.removeAllElements();
    }

    public void set(int itemNum, Item item) {
        Item old = get(itemNum);
        if (item == old) {
            return;
        }
        item.attachTo(this);
        old.detach();
        items.setElementAt(item, itemNum);
    }

    public Item get(int itemNum) {
        if (itemNum < 0 || itemNum >= items.size()) {
            throw new IndexOutOfBoundsException();
        }
        return (Item) items.elementAt(itemNum);
    }

    public void setItemStateListener(ItemStateListener iListener) {
        itemStateListener = iListener;
    }

    public int size() {
        return items.size();
    }

    // Items are laid out on the whole screen below the title line.
    public int getWidth() {
        return super.getWidth();
    }

    public int getHeight() {
        return super.getHeight() - Font.getDefaultFont().getHeight();
    }

    ItemStateListener getItemStateListener() {
        return itemStateListener;
    }
}
