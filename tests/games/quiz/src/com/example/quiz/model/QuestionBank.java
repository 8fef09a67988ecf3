package com.example.quiz.model;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;
import java.util.Random;
import java.util.Vector;

/** The questions of the suite, read from a resource, and those the player wrote. */
public final class QuestionBank {
    private final Vector questions = new Vector();

    /** Adds the questions of the UTF-8 resource `name`, one per line. */
    public void load(String name) throws IOException {
        InputStream in = getClass().getResourceAsStream(name);
        if (in == null) {
            throw new IOException("no resource " + name);
        }
        Reader reader = new InputStreamReader(in, "UTF-8");
        try {
            StringBuffer line = new StringBuffer();
            for (int c = reader.read(); c != -1; c = reader.read()) {
                if (c == '\n') {
                    addLine(line.toString());
                    line.setLength(0);
                } else if (c != '\r') {
                    line.append((char) c);
                }
            }
            addLine(line.toString());
        } finally {
            reader.close();
        }
    }

    private void addLine(String line) {
        Question q = Question.parse(line);
        if (q != null) {
            questions.addElement(q);
        }
    }

    public synchronized void add(Question q) {
        questions.addElement(q);
    }

    public synchronized int size() {
        return questions.size();
    }

    /**
     * Up to `count` different questions of the topics the player chose, in random order; all
     * topics when the player chose none.
     */
    public synchronized Question[] pick(int count, Player player, Random random) {
        Vector candidates = new Vector();
        for (int i = 0; i < questions.size(); i++) {
            Question q = (Question) questions.elementAt(i);
            if (player.likes(q.getTopic())) {
                candidates.addElement(q);
            }
        }
        if (candidates.isEmpty()) {
            for (int i = 0; i < questions.size(); i++) {
                candidates.addElement(questions.elementAt(i));
            }
        }
        Question[] picked = new Question[Math.min(count, candidates.size())];
        for (int i = 0; i < picked.length; i++) {
            int j = random.nextInt(candidates.size());
            picked[i] = (Question) candidates.elementAt(j);
            candidates.removeElementAt(j);
        }
        return picked;
    }
}
