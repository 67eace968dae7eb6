package com.vorzent.testing;

import com.vorzent.recognition.callback.MetadataListener;
import java.util.ArrayList;
import java.util.List;

/**
 * Keeps every call the native delegate makes, in order; a detection failure
 * is recorded with the code {@link #DETECTION_FAILED}. It can throw from
 * either call, and run an action on an event (to call the library back from
 * inside a frame).
 */
public final class RecordingListener implements MetadataListener, AutoCloseable {
    public static final int DETECTION_FAILED = -1;

    /** One call: its code and what it carried. */
    public static final class Event {
        public final int code;
        public final Object metadata;

        Event(int code, Object metadata) {
            this.code = code;
            this.metadata = metadata;
        }
    }

    /** Runs when an event of its code arrives, after the event is recorded. */
    public interface Action {
        void run(Event event) throws Exception;
    }

    public final List<Event> events = new ArrayList<>();
    private boolean throwOnMetadata;
    private boolean throwOnDetectionFailed;
    private int actionCode = Integer.MIN_VALUE;
    private Action action;

    public void throwOnMetadata() {
        throwOnMetadata = true;
    }

    public void throwOnDetectionFailed() {
        throwOnDetectionFailed = true;
    }

    /** The action runs on the first event of the code only. */
    public void onFirst(int code, Action action) {
        this.actionCode = code;
        this.action = action;
    }

    @Override
    public void onMetadataAvailable(int code, Object metadata) {
        record(new Event(code, metadata));
        if (throwOnMetadata) {
            throw new IllegalStateException("listener failed on metadata " + code);
        }
    }

    @Override
    public void onDetectionFailed() {
        record(new Event(DETECTION_FAILED, null));
        if (throwOnDetectionFailed) {
            throw new IllegalStateException("listener failed on a detection failure");
        }
    }

    private void record(Event event) {
        events.add(event);
        if (action != null && event.code == actionCode) {
            Action once = action;
            action = null;
            try {
                once.run(event);
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }
    }

    public int eventCount() {
        return events.size();
    }

    public int codeAt(int index) {
        return events.get(index).code;
    }

    public Object metadataAt(int index) {
        return events.get(index).metadata;
    }

    public int count(int code) {
        int n = 0;
        for (Event event : events) {
            if (event.code == code) {
                ++n;
            }
        }
        return n;
    }

    /** The codes in order. */
    public List<Integer> codes() {
        List<Integer> codes = new ArrayList<>();
        for (Event event : events) {
            codes.add(event.code);
        }
        return codes;
    }

    /** The metadata of one code, in order. */
    public <T> List<T> metadata(int code, Class<T> type) {
        List<T> found = new ArrayList<>();
        for (Event event : events) {
            if (event.code == code) {
                found.add(type.cast(event.metadata));
            }
        }
        return found;
    }

    @Override
    public void close() {
        clear();
    }

    /** Closes the images and results received and forgets every event. */
    public void clear() {
        for (Event event : events) {
            if (event.metadata instanceof AutoCloseable) {
                try {
                    ((AutoCloseable) event.metadata).close();
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
            }
        }
        events.clear();
    }
}
