package com.vorzent.results.date;

/** A date read from a document, with the text it came from. Day, month and year are 0 when it did not parse. */
public final class DateResult {
    private final int day;
    private final int month;
    private final int year;
    private final String originalText;

    private DateResult(int day, int month, int year, String originalText) {
        this.day = day;
        this.month = month;
        this.year = year;
        this.originalText = originalText;
    }

    /** A parsed date: month 1 to 12, full year. */
    public static DateResult createFromDMY(int day, int month, int year, String originalText) {
        return new DateResult(day, month, year, originalText);
    }

    /** A date that did not parse. */
    public static DateResult createFromDMY(String originalText) {
        return new DateResult(0, 0, 0, originalText);
    }

    public boolean isParsed() {
        return year != 0;
    }

    public int getDay() {
        return day;
    }

    public int getMonth() {
        return month;
    }

    public int getYear() {
        return year;
    }

    public String getOriginalText() {
        return originalText;
    }
}
