"""The totals each reader must find in a generated corpus, worked out from the generator's list of records."""

from datetime import datetime, timezone

BLOCK = 18000
WEEK = 604800
HORIZON = 691200


def parse_now(text):
    return datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).timestamp()


def iso(seconds):
    return datetime.fromtimestamp(seconds, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def total(record):
    return sum(record["counts"])


def ours(records, now):
    """Ours, in UTC: terminated lines of included files within the horizon, the earliest of each key."""
    kept = [r for r in records if not r["excluded"] and not r["unterminated"] and r["time"] >= now - HORIZON]
    kept.sort(key=lambda r: r["time"])
    seen, unique = set(), []
    for r in kept:
        if r["key"] not in seen:
            seen.add(r["key"])
            unique.append(r)
    week = [r for r in unique if now - WEEK < r["time"] <= now]
    start, block = None, []
    for r in unique:
        if r["time"] > now:
            continue
        if start is None or r["time"] >= start + BLOCK:
            start, block = r["time"] - r["time"] % 3600, []
        block.append(r)
    running = start is not None and now < start + BLOCK
    return {
        "blockStart": iso(start) if running else None,
        "blockEnd": iso(start + BLOCK) if running else None,
        "blockTokens": sum(map(total, block)) if running else 0,
        "blockOutput": sum(r["counts"][1] for r in block) if running else 0,
        "weekTokens": sum(map(total, week)),
        "weekOutput": sum(r["counts"][1] for r in week),
    }


def summary_of(scan):
    return {key: scan[key] for key in ("blockStart", "blockEnd", "blockTokens", "blockOutput", "weekTokens",
                                       "weekOutput")}
