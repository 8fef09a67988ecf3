package com.example.quiz.model;

import java.util.Calendar;
import java.util.Date;

/** Who plays, and how they like their quiz. */
public final class Player {
    public static final String[] TOPICS = {"Science", "History", "Sport", "Nature"};
    public static final String[] LEVELS = {"Easy", "Normal", "Hard"};

    private String name = "";
    private int level = 1;
    private final boolean[] topics = {true, true, true, true};
    private int questionCount = 5;
    private Date birthday;

    public String getName() {
        return name;
    }

    public void setName(String name) {
        this.name = name.trim();
    }

    public int getLevel() {
        return level;
    }

    public void setLevel(int level) {
        this.level = level;
    }

    public boolean hasTopic(int index) {
        return topics[index];
    }

    public void setTopics(boolean[] chosen) {
        System.arraycopy(chosen, 0, topics, 0, topics.length);
    }

    /** Whether a question of `topic` is for this player; the player's own questions always are. */
    public boolean likes(String topic) {
        for (int i = 0; i < TOPICS.length; i++) {
            if (TOPICS[i].equals(topic)) {
                return topics[i];
            }
        }
        return true;
    }

    public int getQuestionCount() {
        return questionCount;
    }

    public void setQuestionCount(int count) {
        questionCount = Math.max(1, count);
    }

    public Date getBirthday() {
        return birthday;
    }

    public void setBirthday(Date birthday) {
        this.birthday = birthday;
    }

    /** Age in whole years on `today`, or -1 without a birthday. */
    public int ageOn(Date today) {
        if (birthday == null) {
            return -1;
        }
        Calendar now = Calendar.getInstance();
        now.setTime(today);
        Calendar born = Calendar.getInstance();
        born.setTime(birthday);
        int age = now.get(Calendar.YEAR) - born.get(Calendar.YEAR);
        if (now.get(Calendar.MONTH) < born.get(Calendar.MONTH)
                || (now.get(Calendar.MONTH) == born.get(Calendar.MONTH)
                        && now.get(Calendar.DAY_OF_MONTH) < born.get(Calendar.DAY_OF_MONTH))) {
            age--;
        }
        return age;
    }

    /** Seconds for one answer: the easy level gives more, the hard one less. */
    public int secondsPerQuestion(int base) {
        return base * (4 - level) / 2;
    }
}
