package javax.microedition.lcdui;

// The common base of the screens the phone draws itself (forms, lists, text boxes, alerts);
// games cannot subclass it directly.
public abstract class Screen extends Displayable {
    Screen() {}
}
