package com.example.quiz.model;

import java.util.Random;
import java.util.Vector;

/** One question with its answers; the first answer is the right one. */
public final class Question {
    private final String topic;
    private final String text;
    private final String[] answers;

    public Question(String topic, String text, String[] answers) {
        this.topic = topic;
        this.text = text;
        this.answers = answers;
    }

    /**
     * Reads a question written as "topic|question|right|wrong|..."; null for a blank line, a
     * comment (#) or a line with fewer than two answers.
     */
    public static Question parse(String line) {
        String trimmed = line.trim();
        if (trimmed.length() == 0 || trimmed.charAt(0) == '#') {
            return null;
        }
        Vector parts = new Vector();
        int start = 0;
        for (int bar = trimmed.indexOf('|'); bar >= 0; bar = trimmed.indexOf('|', start)) {
            parts.addElement(trimmed.substring(start, bar).trim());
            start = bar + 1;
        }
        parts.addElement(trimmed.substring(start).trim());
        if (parts.size() < 4) {
            return null;
        }
        String[] answers = new String[parts.size() - 2];
        for (int i = 0; i < answers.length; i++) {
            answers[i] = (String) parts.elementAt(i + 2);
        }
        return new Question((String) parts.elementAt(0), (String) parts.elementAt(1), answers);
    }

    public String getTopic() {
        return topic;
    }

    public String getText() {
        return text;
    }

    public int getAnswerCount() {
        return answers.length;
    }

    public String getAnswer(int index) {
        return answers[index];
    }

    public String getRightAnswer() {
        return answers[0];
    }

    /** The answers' indexes in a random order, so that the right one is not always first. */
    public int[] shuffledOrder(Random random) {
        int[] order = new int[answers.length];
        for (int i = 0; i < order.length; i++) {
            order[i] = i;
        }
        for (int i = order.length - 1; i > 0; i--) {
            int j = random.nextInt(i + 1);
            int swap = order[i];
            order[i] = order[j];
            order[j] = swap;
        }
        return order;
    }

    /** The question in the form that parse reads. */
    public String toString() {
        StringBuffer line = new StringBuffer(topic).append('|').append(text);
        for (int i = 0; i < answers.length; i++) {
            line.append('|').append(answers[i]);
        }
        return line.toString();
    }
}
