#!/usr/bin/env python3
"""The usage_scan driver over a generated corpus: its totals are those worked out from the records written, a
rescan of unchanged files reads nothing, and an appended line moves the totals by exactly its record.

usage: check-usage-scan.py USAGE_SCAN"""

import json
import os
import subprocess
import sys
import tempfile

import expected

HERE = os.path.dirname(os.path.abspath(__file__))
NOW = "2025-03-10T14:55:00Z"


def main():
    driver = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="us.") as home:
        corpus = json.loads(subprocess.run([sys.executable, os.path.join(HERE, "generate-corpus.py"), "--home", home,
                                            "--now", NOW], check=True, capture_output=True).stdout)
        now = expected.parse_now(NOW)
        records = corpus["records"]
        want = expected.ours(records, now)

        # One new message, appended to a transcript whose last line is whole.
        target = os.path.join(home, ".claude", "projects", "-home-dev-project-1", "00000001-0002.jsonl")
        added = {"key": "msg_appended|req_appended", "time": now - 10, "counts": [3, 5, 7, 11], "excluded": False,
                 "unterminated": False}
        line = ('{"type":"assistant","timestamp":"%s","requestId":"req_appended","uuid":"u-app","message":'
                '{"id":"msg_appended","usage":{"input_tokens":3,"output_tokens":5,"cache_creation_input_tokens":7,'
                '"cache_read_input_tokens":11}}}\n' % expected.iso(now - 10))
        appended = os.path.join(home, "appended.jsonl.part")
        with open(appended, "w") as f:
            f.write(line)

        run = subprocess.run([driver, "--home", home, "--now", NOW, "--tz", "UTC", "--repeat", "3", "--append",
                              target, appended], check=True, capture_output=True, text=True)
        first, second, third = json.loads(run.stdout)["scans"]
        failures = []

        def check(what, got, wanted):
            if got != wanted:
                failures.append("%s: got %s, want %s" % (what, got, wanted))

        check("first scan", expected.summary_of(first), want)
        check("first scan reads every included file", first["filesOpened"], first["filesSeen"])
        check("unchanged rescan bytes", second["bytesRead"], 0)
        check("unchanged rescan files opened", second["filesOpened"], 0)
        check("unchanged rescan", expected.summary_of(second), want)
        check("after the append", expected.summary_of(third), expected.ours(records + [added], now))
        check("after the append, bytes read", third["bytesRead"], len(line))
        check("after the append, week moved by", third["weekTokens"] - first["weekTokens"], 26)
        if failures:
            print("\n".join(failures))
            print(run.stdout)
            return 1
        print(json.dumps(first))
        return 0


if __name__ == "__main__":
    sys.exit(main())
