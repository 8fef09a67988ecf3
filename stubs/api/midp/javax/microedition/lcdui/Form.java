package javax.microedition.lcdui;

import java.util.Vector;

// A form shows its items one under the other, each with its label line above its content, and
// scrolls to keep the focused one in view. UP and DOWN move the focus between the items that
// take it; the focused item gets the keys first (a choice group moves between its elements, a
// text field takes typing, a gauge LEFT and RIGHT), and the select key invokes its default
// command.
public class Form extends Screen {
    // The space between two items.
    private static final int GAP = 4;

    private final Vector items = new Vector();
    private ItemStateListener itemStateListener;
    // The item with the focus; null when none has it yet, or none can take it.
    private Item focus;
    // How far the items are scrolled up, in pixels.
    private int scroll;
    // The size of the view the items were last painted in.
    private int viewWidth = Displayable.SCREEN_WIDTH;
    private int viewHeight = Displayable.SCREEN_HEIGHT;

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
        requestRepaint();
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
        requestRepaint();
    }

    public void delete(int itemNum) {
        get(itemNum).detach();
        items.removeElementAt(itemNum);
        requestRepaint();
    }

    public void deleteAll() {
        for (int i = 0; i < items.size(); i++) {
            get(i).detach();
        }
        items.removeAllElements();
        requestRepaint();
    }

    public void set(int itemNum, Item item) {
        Item old = get(itemNum);
        if (item == old) {
            return;
        }
        item.attachTo(this);
        old.detach();
        items.setElementAt(item, itemNum);
        requestRepaint();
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

    // Gives `item`, one of this form's, the focus and scrolls it into view (for
    // Display.setCurrentItem); an item that cannot take the focus is only scrolled to.
    void focusItem(Item item) {
        Item[] all = snapshot();
        if (indexOf(all, item) < 0) {
            return;
        }
        if (item.isFocusable() && item != focus) {
            Item old = focus;
            focus = item;
            if (old != null && indexOf(all, old) >= 0) {
                old.focusOut();
            }
            item.focusIn(0);
        }
        reveal(all, item);
        requestRepaint();
    }

    // --- Drawing and keys. ---

    void paintContent(Graphics g, int width, int height) {
        viewWidth = width;
        viewHeight = height;
        Item[] all = snapshot();
        Item focused = focused(all);
        int[] tops = layout(all, width);
        scroll = Math.max(0, Math.min(scroll, tops[all.length] - height));
        for (int i = 0; i < all.length; i++) {
            int top = tops[i] - scroll;
            int blockHeight = tops[i + 1] - tops[i] - GAP;
            if (top + blockHeight > 0 && top < height) {
                paintItem(g, all[i], top, width, blockHeight, all[i] == focused);
            }
        }
        // A bar at the right edge shows which part of a long form is in view.
        int total = tops[all.length];
        if (total > height) {
            g.setColor(ScreenKit.SHADE);
            g.fillRect(width - 2, scroll * height / total, 2, Math.max(4, height * height / total));
        }
    }

    private void paintItem(Graphics g, Item item, int top, int width, int blockHeight,
            boolean focused) {
        ScreenKit.row(g, 0, top, width, blockHeight, focused && !item.drawsOwnFocus());
        int ink = g.getColor();
        int y = top;
        String label = item.labelLine();
        if (label != null) {
            Font font = Screen.titleFont();
            g.setFont(font);
            g.drawString(ScreenKit.fit(label, font, width - 2 * ScreenKit.MARGIN),
                    ScreenKit.MARGIN, y, Graphics.TOP | Graphics.LEFT);
            y += font.getHeight();
        }
        int contentHeight = top + blockHeight - y;
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipWidth = g.getClipWidth();
        int clipHeight = g.getClipHeight();
        g.clipRect(0, y, width, contentHeight);
        g.translate(0, y);
        g.setFont(Font.getDefaultFont());
        g.setColor(ink);
        item.paintContent(g, width, contentHeight, focused);
        g.translate(0, -y);
        g.setClip(clipX, clipY, clipWidth, clipHeight);
    }

    boolean contentKey(int keyCode, boolean repeated) {
        Item[] all = snapshot();
        Item focused = focused(all);
        if (focused != null && focused.itemKey(keyCode, repeated)) {
            reveal(all, focused);
            return true;
        }
        int action = ScreenKit.action(keyCode, focused == null || !focused.takesText());
        if (action == Canvas.UP || action == Canvas.DOWN) {
            return move(all, focused, action);
        }
        if (action == Canvas.FIRE && focused != null) {
            Command command = focused.getDefaultCommand();
            ItemCommandListener listener = focused.getItemCommandListener();
            if (command != null && listener != null) {
                listener.commandAction(command, focused);
                return true;
            }
        }
        return false;
    }

    void contentKeyReleased(int keyCode) {
        Item focused = focus;
        if (focused != null && indexOf(snapshot(), focused) >= 0) {
            focused.itemKeyReleased(keyCode);
        }
    }

    void contentShown(boolean shown) {
        Item[] all = snapshot();
        for (int i = 0; i < all.length; i++) {
            all[i].itemShown(shown);
        }
    }

    // The focused item's commands come first, then the form's own.
    Command[] offeredCommands() {
        Command[] own = getCommands();
        Item focused = focus;
        if (focused == null || indexOf(snapshot(), focused) < 0) {
            return own;
        }
        Command[] itemCommands = focused.getCommands();
        Command[] all = new Command[itemCommands.length + own.length];
        System.arraycopy(itemCommands, 0, all, 0, itemCommands.length);
        System.arraycopy(own, 0, all, itemCommands.length, own.length);
        return all;
    }

    // An item's command goes to the item's listener, with the item.
    void invokeCommand(Command command) {
        Item focused = focus;
        if (focused != null) {
            Command[] itemCommands = focused.getCommands();
            for (int i = 0; i < itemCommands.length; i++) {
                if (itemCommands[i] == command) {
                    ItemCommandListener listener = focused.getItemCommandListener();
                    if (listener != null) {
                        listener.commandAction(command, focused);
                    }
                    return;
                }
            }
        }
        super.invokeCommand(command);
    }

    // UP or DOWN: an item taller than the view is scrolled through before the focus leaves it;
    // the focus moves to the next item that takes it once that is in view, and the form
    // scrolls towards it until then, so that the items between can be read; with no such item
    // the form scrolls by a line.
    private boolean move(Item[] all, Item focused, int action) {
        int step = action == Canvas.DOWN ? 1 : -1;
        int[] tops = layout(all, viewWidth);
        int line = Font.getDefaultFont().getHeight();
        int at = indexOf(all, focused);
        if (at >= 0) {
            if (step > 0 && tops[at + 1] - GAP > scroll + viewHeight) {
                return scrollTo(scroll + line, tops);
            }
            if (step < 0 && tops[at] < scroll) {
                return scrollTo(scroll - line, tops);
            }
        }
        for (int i = at + step; i >= 0 && i < all.length; i += step) {
            if (!all[i].isFocusable()) {
                continue;
            }
            boolean inView = tops[i] < scroll + viewHeight && tops[i + 1] - GAP > scroll;
            if (!inView) {
                int page = Math.max(line, viewHeight - line);
                return scrollTo(scroll + step * page, tops);
            }
            if (focused != null) {
                focused.focusOut();
            }
            focus = all[i];
            all[i].focusIn(action);
            reveal(all, all[i]);
            return true;
        }
        return scrollTo(scroll + step * line, tops);
    }

    // Scrolls so that the focused part of `item` is in view, with its label when it fits.
    private void reveal(Item[] all, Item item) {
        int i = indexOf(all, item);
        if (i < 0) {
            return;
        }
        int[] tops = layout(all, viewWidth);
        int content = tops[i] + labelHeight(item);
        int wantTop = tops[i];
        int wantBottom = content + item.focusBottom(viewWidth);
        if (wantBottom - wantTop > viewHeight) {
            wantTop = content + item.focusTop(viewWidth);
        }
        int next = scroll;
        if (wantBottom > next + viewHeight) {
            next = wantBottom - viewHeight;
        }
        if (wantTop < next) {
            next = wantTop;
        }
        scrollTo(next, tops);
    }

    // True when the scroll position changed.
    private boolean scrollTo(int next, int[] tops) {
        next = Math.max(0, Math.min(next, tops[tops.length - 1] - viewHeight));
        boolean moved = next != scroll;
        scroll = next;
        return moved;
    }

    // The item with the focus; when it has gone, or none has had it, the first item that takes
    // the focus gets it.
    private Item focused(Item[] all) {
        if (focus != null && indexOf(all, focus) >= 0 && focus.isFocusable()) {
            return focus;
        }
        focus = null;
        for (int i = 0; i < all.length; i++) {
            if (all[i].isFocusable()) {
                focus = all[i];
                focus.focusIn(0);
                break;
            }
        }
        return focus;
    }

    // Where each item's block starts when the items are `width` wide; the last entry is the
    // height of them all.
    private static int[] layout(Item[] all, int width) {
        int[] tops = new int[all.length + 1];
        for (int i = 0; i < all.length; i++) {
            tops[i + 1] = tops[i] + labelHeight(all[i]) + all[i].contentHeight(width) + GAP;
        }
        return tops;
    }

    private static int labelHeight(Item item) {
        return item.labelLine() == null ? 0 : Screen.titleFont().getHeight();
    }

    private Item[] snapshot() {
        synchronized (items) {
            Item[] all = new Item[items.size()];
            items.copyInto(all);
            return all;
        }
    }

    private static int indexOf(Item[] all, Item item) {
        for (int i = 0; i < all.length; i++) {
            if (all[i] == item) {
                return i;
            }
        }
        return -1;
    }
}
