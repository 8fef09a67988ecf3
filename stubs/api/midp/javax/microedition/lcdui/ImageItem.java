package javax.microedition.lcdui;

public class ImageItem extends Item {
    // The layout values this class had before every item had a layout; they are Item's.
    public static final int LAYOUT_DEFAULT = 0;
    public static final int LAYOUT_LEFT = 1;
    public static final int LAYOUT_RIGHT = 2;
    public static final int LAYOUT_CENTER = 3;
    public static final int LAYOUT_NEWLINE_BEFORE = 0x100;
    public static final int LAYOUT_NEWLINE_AFTER = 0x200;

    private Image image;
    private String altText;
    private final int appearanceMode;

    public ImageItem(String label, Image img, int layout, String altText) {
        this(label, img, layout, altText, PLAIN);
    }

    public ImageItem(String label, Image image, int layout, String altText,
            int appearanceMode) {
        super(label);
        StringItem.checkAppearanceMode(appearanceMode);
        setLayout(layout);
        this.image = Image.snapshot(image);
        this.altText = altText;
        this.appearanceMode = appearanceMode;
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        image = Image.snapshot(img);
        changed();
    }

    public String getAltText() {
        return altText;
    }

    public void setAltText(String text) {
        altText = text;
        changed();
    }

    public int getLayout() {
        return super.getLayout();
    }

    public void setLayout(int layout) {
        super.setLayout(layout);
    }

    public int getAppearanceMode() {
        return appearanceMode;
    }

    // Without an image the alternative text stands in its place.
    int contentHeight(int width) {
        if (image != null) {
            return image.getHeight();
        }
        return altText == null || altText.length() == 0 ? 0 : Font.getDefaultFont().getHeight();
    }

    // The image sits left, centred or right as its layout asks.
    void paintContent(Graphics g, int width, int height, boolean focused) {
        int align = getLayout() & LAYOUT_CENTER;
        int x = ScreenKit.MARGIN;
        int anchor = Graphics.TOP | Graphics.LEFT;
        if (align == LAYOUT_CENTER) {
            x = width / 2;
            anchor = Graphics.TOP | Graphics.HCENTER;
        } else if (align == LAYOUT_RIGHT) {
            x = width - ScreenKit.MARGIN;
            anchor = Graphics.TOP | Graphics.RIGHT;
        }
        if (image != null) {
            g.drawImage(image, x, 0, anchor);
        } else if (altText != null) {
            g.setFont(Font.getDefaultFont());
            g.drawString(ScreenKit.fit(altText, Font.getDefaultFont(), width), x, 0, anchor);
        }
    }

    int minimumContentWidth() {
        return image == null ? 0 : image.getWidth();
    }

    int minimumContentHeight() {
        return image == null ? 0 : image.getHeight();
    }
}
