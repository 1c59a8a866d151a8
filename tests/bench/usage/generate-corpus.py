#!/usr/bin/env python3
"""Writes a corpus of Claude Code transcripts into <home>/.claude/projects and prints what each reader must find.

Lines are compact JSON as Claude Code writes them: user and tool lines without usage (some of them large), assistant
lines with message.id, requestId and uuid, duplicates of a message on further lines, subagent transcripts, and the
awkward cases: a 20 MiB line, a last line without its line feed, a file last changed more than 8 days ago, a
".JSONL" name. The printed JSON holds every record written, so a test works the totals out on its own."""

import argparse
import json
import os
import random
import sys
from datetime import datetime, timezone

HORIZON = 691200


def stamp(seconds):
    whole = int(seconds)
    millis = int(round((seconds - whole) * 1000)) % 1000
    return datetime.fromtimestamp(whole, timezone.utc).strftime("%Y-%m-%dT%H:%M:%S") + ".%03dZ" % millis


class Writer:
    def __init__(self, args):
        self.args = args
        self.random = random.Random(args.seed)
        self.records = []  # every record written: file, key, time, counts, whether its line feed was written
        self.lines = 0
        self.bytes = 0
        self.message = 0
        self.padding = "".join(self.random.choice("abcdefghij klmnopqrstuvwxyz") for _ in range(4096))

    def text(self, size):
        reps = size // len(self.padding) + 1
        return (self.padding * reps)[:size]

    def user_line(self, session, uuid, when, size):
        content = json.dumps([{"tool_use_id": "toolu_%d" % self.message, "type": "tool_result",
                               "content": self.text(size)}], separators=(",", ":"))
        return ('{"parentUuid":null,"isSidechain":false,"userType":"external","cwd":"/home/dev/shop-api",'
                '"sessionId":"%s","version":"2.1.347","gitBranch":"main","type":"user","message":{"role":"user",'
                '"content":%s},"uuid":"%s","timestamp":"%s"}' % (session, content, uuid, stamp(when)))

    def assistant_line(self, session, uuid, when, message_id, request_id, counts, size):
        usage = ('{"input_tokens":%d,"cache_creation_input_tokens":%d,"cache_read_input_tokens":%d,'
                 '"cache_creation":{"ephemeral_5m_input_tokens":%d,"ephemeral_1h_input_tokens":0},'
                 '"output_tokens":%d,"service_tier":"standard"}' % (counts[0], counts[2], counts[3], counts[2],
                                                                    counts[1]))
        return ('{"parentUuid":"p","isSidechain":false,"userType":"external","cwd":"/home/dev/shop-api",'
                '"sessionId":"%s","version":"2.1.347","gitBranch":"main","message":{"id":"%s","type":"message",'
                '"role":"assistant","model":"claude-sonnet-4-5","content":[{"type":"text","text":"%s"}],'
                '"stop_reason":"end_turn","stop_sequence":null,"usage":%s},"requestId":"%s","type":"assistant",'
                '"uuid":"%s","timestamp":"%s"}' % (session, message_id, self.text(size), usage, request_id, uuid,
                                                   stamp(when)))

    def session(self, path, name, start, end, lines, old=False, last_unterminated=False, big_line=False):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        r = self.random
        times = sorted(r.uniform(start, end) for _ in range(lines))
        previous = None
        out = []
        for i, when in enumerate(times):
            uuid = "%s-%06d" % (name, i)
            roll = r.random()
            if big_line and i == lines // 2:
                line = self.user_line(name, uuid, when, self.args.big_line_mib * 1024 * 1024)
            elif previous and roll < 0.05:
                # The same message again on a later line, as Claude Code writes one per content block.
                message_id, request_id, counts = previous
                line = self.assistant_line(name, uuid, when, message_id, request_id, counts, r.randint(50, 400))
                self.records.append((path, "%s|%s" % (message_id, request_id), when, counts, old))
            elif roll < 0.45:
                self.message += 1
                message_id, request_id = "msg_%08d" % self.message, "req_%08d" % self.message
                counts = (r.randint(0, 50), r.randint(1, 2000), r.randint(0, 20000), r.randint(0, 200000))
                previous = (message_id, request_id, counts)
                line = self.assistant_line(name, uuid, when, message_id, request_id, counts, r.randint(100, 1500))
                self.records.append((path, "%s|%s" % (message_id, request_id), when, counts, old))
            else:
                size = r.randint(50_000, 500_000) if r.random() < self.args.large_share else r.randint(100, 1200)
                line = self.user_line(name, uuid, when, size)
            out.append(line)
        if last_unterminated:
            # A message Claude Code is still writing: every byte but the line feed.
            self.message += 1
            message_id, request_id = "msg_%08d" % self.message, "req_%08d" % self.message
            counts = (1, 2, 3, 4)
            when = (start + end) / 2
            out.append(self.assistant_line(name, name + "-last", when, message_id, request_id, counts, 100))
            self.records.append((path, "%s|%s" % (message_id, request_id), when, counts, old, True))
        body = "\n".join(out)
        if not last_unterminated:
            body += "\n"
        with open(path, "w") as f:
            f.write(body)
        self.lines += lines
        self.bytes += len(body)
        return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--now", required=True, help="ISO time; records fall in the 7 days before it")
    parser.add_argument("--projects", type=int, default=3)
    parser.add_argument("--sessions", type=int, default=4)
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--large-share", type=float, default=0.01, help="share of user lines of 50 to 500 KB")
    parser.add_argument("--big-line-mib", type=int, default=20)
    args = parser.parse_args()

    now = datetime.strptime(args.now, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).timestamp()
    w = Writer(args)
    root = os.path.join(args.home, ".claude", "projects")
    week_start = now - 604800 + 60  # nothing at the week's very edge, where the two readers' rules meet
    files = []
    for p in range(args.projects):
        project = os.path.join(root, "-home-dev-project-%d" % p)
        for s in range(args.sessions):
            name = "%08x-%04d" % (p, s)
            first = p == 0 and s == 0
            files.append(w.session(os.path.join(project, name + ".jsonl"), name, week_start, now - 1, args.lines,
                                   big_line=first, last_unterminated=(p == 0 and s == 1)))
            if s == 0:
                files.append(w.session(os.path.join(project, name, "subagents", "agent-%d.jsonl" % p),
                                       name + "-agent", week_start, now - 1, max(4, args.lines // 4)))
    # Left out by the scan: a file last changed more than 8 days ago (its records are that old too) and a name in
    # capitals (with records of this week, which neither reader takes).
    old = w.session(os.path.join(root, "-home-dev-old", "old.jsonl"), "old", now - HORIZON - 86400 * 2,
                    now - HORIZON - 86400, 10, old=True)
    os.utime(old, (now - HORIZON - 1, now - HORIZON - 1))
    w.session(os.path.join(root, "-home-dev-old", "upper.JSONL"), "upper", week_start, now - 1, 10, old=True)
    for path in files:
        os.utime(path, (now - 30, now - 30))

    json.dump({
        "lines": w.lines,
        "bytes": w.bytes,
        "records": [{"file": os.path.relpath(f, root), "key": k, "time": t, "counts": c, "excluded": x,
                     "unterminated": len(rest) > 0 and rest[0]}
                    for (f, k, t, c, x, *rest) in w.records],
    }, sys.stdout)


if __name__ == "__main__":
    main()
