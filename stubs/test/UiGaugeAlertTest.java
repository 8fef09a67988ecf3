import java.util.Date;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.Ticker;

// Gauges, alerts, tickers and the simpler items through the public API: the ranges a gauge
// keeps its value in, an alert's timeouts and the gauges it takes as indicator, and the
// arguments these classes refuse.
public class UiGaugeAlertTest {
    private static int failures;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private interface Action {
        void run() throws Exception;
    }

    private static void expect(Class<?> thrown, String what, Action action) {
        try {
            action.run();
            check(false, what + ": nothing thrown, expected " + thrown.getSimpleName());
        } catch (Exception e) {
            check(thrown.isInstance(e), what + ": threw " + e + ", expected "
                    + thrown.getSimpleName());
        }
    }

    public static void main(String[] args) {
        // A definite gauge keeps its value within 0..max: {max, value set, value read}.
        int[][] values = {{10, 5, 5}, {10, -3, 0}, {10, 11, 10}, {1, 1, 1}};
        for (int[] row : values) {
            for (boolean interactive : new boolean[] {false, true}) {
                Gauge g = new Gauge("g", interactive, row[0], row[1]);
                check(g.getValue() == row[2], "new Gauge(max " + row[0] + ", " + row[1]
                        + ") has value " + g.getValue());
                g.setValue(row[1]);
                check(g.getValue() == row[2], "setValue(" + row[1] + ") gives " + g.getValue());
            }
        }
        Gauge shrinking = new Gauge("g", true, 10, 8);
        shrinking.setMaxValue(5);
        check(shrinking.getValue() == 5 && shrinking.getMaxValue() == 5,
                "a smaller maximum takes the value down: " + shrinking.getValue());

        // INDEFINITE is for gauges the user cannot change, with its four states as values.
        Gauge busy = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        check(busy.getValue() == Gauge.CONTINUOUS_RUNNING, "an indefinite gauge keeps its state");
        busy.setValue(Gauge.INCREMENTAL_UPDATING);
        check(busy.getValue() == Gauge.INCREMENTAL_UPDATING, "setValue of a state");
        busy.setMaxValue(20);
        check(busy.getValue() == 0 && busy.getMaxValue() == 20,
                "from indefinite to definite starts at 0: " + busy.getValue());
        busy.setMaxValue(Gauge.INDEFINITE);
        check(busy.getValue() == Gauge.CONTINUOUS_IDLE,
                "from definite to indefinite is idle: " + busy.getValue());
        Gauge interactive = new Gauge("g", true, 10, 0);
        Object[][] refused = {
            {IllegalArgumentException.class, "interactive INDEFINITE", (Action) () -> new Gauge("g", true, Gauge.INDEFINITE, 0)},
            {IllegalArgumentException.class, "maximum 0", (Action) () -> new Gauge("g", false, 0, 0)},
            {IllegalArgumentException.class, "maximum -2", (Action) () -> new Gauge("g", false, -2, 0)},
            {IllegalArgumentException.class, "indefinite state 4", (Action) () -> new Gauge("g", false, Gauge.INDEFINITE, 4)},
            {IllegalArgumentException.class, "indefinite setValue(-1)", (Action) () -> busy.setValue(-1)},
            {IllegalArgumentException.class, "interactive setMaxValue(INDEFINITE)", (Action) () -> interactive.setMaxValue(Gauge.INDEFINITE)},
        };
        for (Object[] row : refused) {
            expect((Class<?>) row[0], (String) row[1], (Action) row[2]);
        }
        check(interactive.getMaxValue() == 10, "a refused maximum keeps the old one");

        // Timeouts: the default until set, FOREVER or a positive time, and always FOREVER
        // while the alert offers a choice of commands.
        Alert alert = new Alert("a", "text", null, AlertType.INFO);
        check(alert.getDefaultTimeout() > 0 || alert.getDefaultTimeout() == Alert.FOREVER,
                "the default timeout is a time or FOREVER");
        check(alert.getTimeout() == alert.getDefaultTimeout(), "a new alert has the default");
        alert.setTimeout(1500);
        check(alert.getTimeout() == 1500, "setTimeout(1500)");
        alert.setTimeout(Alert.FOREVER);
        check(alert.getTimeout() == Alert.FOREVER, "setTimeout(FOREVER)");
        for (int bad : new int[] {0, -1, -3}) {
            expect(IllegalArgumentException.class, "setTimeout(" + bad + ")",
                    () -> alert.setTimeout(bad));
        }
        alert.setTimeout(3000);
        Command yes = new Command("Yes", Command.OK, 1);
        Command no = new Command("No", Command.CANCEL, 1);
        alert.addCommand(yes);
        check(alert.getTimeout() == 3000, "one command keeps the timeout");
        alert.addCommand(no);
        check(alert.getTimeout() == Alert.FOREVER, "two commands make the alert modal");
        alert.removeCommand(no);
        check(alert.getTimeout() == 3000, "the timeout is back with one command");
        alert.addCommand(Alert.DISMISS_COMMAND);
        check(alert.getTimeout() == 3000, "DISMISS_COMMAND is not one of the alert's");
        check(alert.getString().equals("text") && alert.getType() == AlertType.INFO,
                "text and type");

        // The indicator: a plain, non-interactive gauge, which then keeps its look.
        Object[][] notIndicators = {
            {"an interactive gauge", new Gauge(null, true, 5, 0)},
            {"a labelled gauge", new Gauge("label", false, 5, 0)},
            {"a gauge with a command", withCommand(new Gauge(null, false, 5, 0))},
            {"a gauge with a layout", withLayout(new Gauge(null, false, 5, 0))},
        };
        for (Object[] row : notIndicators) {
            expect(IllegalArgumentException.class, "indicator: " + row[0],
                    () -> new Alert("a").setIndicator((Gauge) row[1]));
        }
        Gauge indicator = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        alert.setIndicator(indicator);
        check(alert.getIndicator() == indicator, "getIndicator");
        expect(IllegalArgumentException.class, "another alert's indicator",
                () -> new Alert("b").setIndicator(indicator));
        Object[][] frozen = {
            {"setLabel", (Action) () -> indicator.setLabel("x")},
            {"setLayout", (Action) () -> indicator.setLayout(Item.LAYOUT_CENTER)},
            {"addCommand", (Action) () -> indicator.addCommand(yes)},
            {"setPreferredSize", (Action) () -> indicator.setPreferredSize(10, 10)},
        };
        for (Object[] row : frozen) {
            expect(IllegalStateException.class, "an indicator's " + row[0], (Action) row[1]);
        }
        indicator.setValue(Gauge.INCREMENTAL_UPDATING);
        check(indicator.getValue() == Gauge.INCREMENTAL_UPDATING, "an indicator's value moves");
        alert.setIndicator(null);
        indicator.setLabel("free");
        check(alert.getIndicator() == null && "free".equals(indicator.getLabel()),
                "a released indicator is an ordinary gauge again");
        expect(NullPointerException.class, "addCommand(null)", () -> alert.addCommand(null));
        expect(NullPointerException.class, "playSound(null)",
                () -> AlertType.ERROR.playSound(null));

        // Tickers, string items and date fields.
        Ticker ticker = new Ticker("news");
        ticker.setString("more news");
        check(ticker.getString().equals("more news"), "Ticker.setString");
        expect(NullPointerException.class, "new Ticker(null)", () -> new Ticker(null));
        expect(NullPointerException.class, "Ticker.setString(null)",
                () -> ticker.setString(null));
        expect(IllegalArgumentException.class, "StringItem appearance 3",
                () -> new StringItem("l", "t", 3));
        expect(IllegalArgumentException.class, "DateField mode 0",
                () -> new DateField("d", 0));
        DateField date = new DateField("d", DateField.DATE_TIME);
        check(date.getDate() == null, "a new date field has no date");
        Date when = new Date(1000000000000L);
        date.setDate(when);
        when.setTime(0);
        check(date.getDate() != null && date.getDate().getTime() == 1000000000000L,
                "a date field keeps the moment, not the caller's Date");
        date.setDate(null);
        check(date.getDate() == null, "setDate(null) clears the field");

        if (failures > 0) {
            System.exit(1);
        }
    }

    private static Gauge withCommand(Gauge g) {
        g.addCommand(new Command("c", Command.ITEM, 1));
        return g;
    }

    private static Gauge withLayout(Gauge g) {
        g.setLayout(Item.LAYOUT_CENTER);
        return g;
    }
}
