package com.example.quiz.ui;

import java.io.IOException;

import javax.microedition.lcdui.Image;

/** The suite's pictures. A phone that cannot decode one shows the screen without it. */
public final class Images {
    private Images() {
    }

    /** The image of resource `name`, or null when it cannot be read. */
    public static Image load(String name) {
        try {
            return Image.createImage(name);
        } catch (IOException e) {
            return null;
        }
    }
}
