package com.qunse.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** What the test host was asked, in order, and what it answers. */
public final class HostRecord {
    private HostRecord() {}

    /** One call: the method, its arguments and the Java thread it ran on. */
    public static final class Call {
        public final String name;
        public final Object[] args;
        public final String thread;

        Call(String name, Object[] args, String thread) {
            this.name = name;
            this.args = args;
            this.thread = thread;
        }

        public Object arg(int i) { return args[i]; }

        @Override
        public String toString() {
            StringBuilder s = new StringBuilder(name).append('(');
            for (int i = 0; i < args.length; ++i) s.append(i > 0 ? ", " : "").append(args[i]);
            return s.append(") on ").append(thread).toString();
        }
    }

    /** Answers by method name; "throw" makes the method throw. */
    private static final Map<String, String> answers = new HashMap<>();
    private static final List<Call> calls = new ArrayList<>();

    /** What SinaShare hands back (the library drops it): Chinese and a character beyond U+FFFF. */
    public static final String SHARE_TEXT = "老铁，来一局 \uD83D\uDE00";

    static {
        answers.put("DownLoadMusic", "1");
        answers.put("OpenWebUrl", "1");
        answers.put("GetWallMoney", "100");
    }

    public static synchronized void setAnswer(String name, String value) { answers.put(name, value); }

    public static synchronized void call(String name, Object... args) {
        calls.add(new Call(name, args, Thread.currentThread().getName()));
        if ("throw".equals(answers.get(name))) throw new IllegalStateException("test host: " + name + " fails");
    }

    public static synchronized int answer(String name, Object... args) {
        call(name, args);
        return Integer.parseInt(answers.getOrDefault(name, "0"));
    }

    public static synchronized String text(String name, Object... args) {
        call(name, args);
        return SHARE_TEXT;
    }

    public static synchronized List<Call> calls() { return new ArrayList<>(calls); }

    public static synchronized List<Call> calls(String name) {
        List<Call> out = new ArrayList<>();
        for (Call c : calls)
            if (c.name.equals(name)) out.add(c);
        return out;
    }

    public static synchronized void clear() { calls.clear(); }
}
