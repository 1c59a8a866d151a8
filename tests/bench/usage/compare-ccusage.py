#!/usr/bin/env python3
"""The usage_scan driver and the peer tool ccusage (pinned in package.json here) over one generated corpus: their
token totals agree, apart from the rules where the two differ on purpose:

- A last line without its line feed is a message still being written: ours counts it once the line feed comes,
  ccusage at once. The comparison adds it to our side.
- Our week is the rolling 7 days before now, ccusage's daily report is by calendar date: now is taken at 00:00 UTC
  and compared with the sum of the 7 days before it (no record lies at the very edge).
- Blocks: ours starts a new block at exactly 5 h after the start, ccusage only after it; no record lies on a
  boundary. Both start a block at the UTC hour here (ours at the local hour, run in UTC).
- Files not changed for 8 days and records older than 8 days are left out by ours; the corpus keeps them outside
  the compared days, so ccusage's reading them changes nothing compared.

Exits 77 (skipped) when node or the installed ccusage is missing.

usage: compare-ccusage.py USAGE_SCAN CCUSAGE_FOLDER"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

import expected

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
NOW = "2025-03-10T00:00:00Z"


def ccusage(folder, home, *arguments):
    script = os.path.join(folder, "node_modules", "ccusage", "dist", "index.js")
    environment = dict(os.environ, HOME=home, CLAUDE_CONFIG_DIR=os.path.join(home, ".claude"), TZ="UTC",
                       NO_COLOR="1")
    run = subprocess.run(["node", script, *arguments, "--json", "--offline", "--timezone", "UTC"], check=True,
                         capture_output=True, text=True, env=environment, timeout=600)
    return json.loads(run.stdout)


def tokens(counts):
    return sum(counts.get(k, 0) for k in ("inputTokens", "outputTokens", "cacheCreationTokens", "cacheReadTokens",
                                          "cacheCreationInputTokens", "cacheReadInputTokens"))


def main():
    driver, folder = sys.argv[1], sys.argv[2]
    if not shutil.which("node") or not os.path.exists(os.path.join(folder, "node_modules", "ccusage")):
        print("node or ccusage is not installed (scripts/install-deps installs them): skipped")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="cc.") as home:
        corpus = json.loads(subprocess.run([sys.executable, os.path.join(HERE, "generate-corpus.py"), "--home", home,
                                            "--now", NOW, "--seed", "11"], check=True, capture_output=True).stdout)
        now = expected.parse_now(NOW)
        ours = json.loads(subprocess.run([driver, "--home", home, "--now", NOW, "--tz", "UTC"], check=True,
                                         capture_output=True, text=True).stdout)["scans"][0]
        # What ours leaves out on purpose and ccusage takes: the message still being written.
        writing = [r for r in corpus["records"] if r["unterminated"]]
        writing_tokens = sum(map(expected.total, writing))
        writing_output = sum(r["counts"][1] for r in writing)

        daily = ccusage(folder, home, "daily", "--since", expected.iso(now - 7 * 86400)[:10].replace("-", ""),
                        "--until", expected.iso(now - 86400)[:10].replace("-", ""))
        week_tokens = sum(tokens(day) for day in daily["daily"])
        week_output = sum(day["outputTokens"] for day in daily["daily"])
        # The last block of each: ours runs at a moment just after the last record.
        last = max(r["time"] for r in corpus["records"] if not r["excluded"] and not r["unterminated"])
        at = expected.iso(int(last) + 1)
        latest = json.loads(subprocess.run([driver, "--home", home, "--now", at, "--tz", "UTC"], check=True,
                                           capture_output=True, text=True).stdout)["scans"][0]
        blocks = [b for b in ccusage(folder, home, "blocks")["blocks"] if not b.get("isGap")]
        start, end = expected.parse_now(latest["blockStart"]), expected.parse_now(latest["blockEnd"])
        inside = [r for r in writing if start <= r["time"] < end]

        failures = []

        def check(what, got, wanted):
            if got != wanted:
                failures.append("%s: ours %s, ccusage %s" % (what, got, wanted))

        check("week tokens", ours["weekTokens"] + writing_tokens, week_tokens)
        check("week output", ours["weekOutput"] + writing_output, week_output)
        check("last block start", latest["blockStart"], blocks[-1]["startTime"][:19] + "Z")
        check("last block tokens", latest["blockTokens"] + sum(map(expected.total, inside)),
              tokens(blocks[-1]["tokenCounts"]))
        check("last block output", latest["blockOutput"] + sum(r["counts"][1] for r in inside),
              blocks[-1]["tokenCounts"]["outputTokens"])
        if failures:
            print("\n".join(failures))
            return 1
        print("agree: week %d tokens, last block from %s %d tokens" % (week_tokens, latest["blockStart"],
                                                                       latest["blockTokens"]))
        return 0


if __name__ == "__main__":
    sys.exit(main())
