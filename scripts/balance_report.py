"""The balance report: plays fresh saves with the autoplay bot and draws what they did.

Run through scripts/balance-report, which installs the packages and builds the game first:
    scripts/balance-report RUNS LEVELS [OUT] [-- GAME ARGS...]

RUNS fresh saves for each bot profile (Regular and Novice; seeds 1..RUNS) each play LEVELS
levels with `zoofight --headless --autoplay LEVELS --report FILE`, as many at a time as the
machine has cores (ZF_JOBS=N sets fewer). OUT (default build/balance-report) receives
index.html (one page, the charts inside it), the same charts as PNG files, and the runs' own
report lines in runs/ (PROFILE-SEED.jsonl), so a chart can be redrawn or checked by hand.
Arguments after `--` go to every run (`-- --ads fill=0.5` plays with half the videos).
"""

import argparse
import base64
import datetime
import html
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Patch  # noqa: E402

PROFILES = ("Regular", "Novice")
PLACES = ("level", "shop", "workshop", "zoo")
# What the tuning aims at, drawn on the won chart as bands: on which levels, the share (of won
# without a revive) from low to high. Boss levels (the fifth of each world) are won without a
# revive by half to four fifths of regular players.
TARGETS = [
    {"levels": lambda level: level % 6 == 4, "low": 0.50, "high": 0.80,
     "label": "boss target: Regular, won without a revive"},
]
PRICE_LABELS = {"levelUp": "the fighter's next level (shop)",
                "randomAnimal": "a random animal (shop)",
                "zooUnlock": "the next plot's unlock (zoo)",
                "zooLevelUp": "the cheapest plot level-up (zoo)"}
KIND_COLOURS = {"duel": "#4C72B0", "run": "#DD8452"}
PROFILE_COLOURS = {"Regular": "#222222", "Novice": "#55A868"}
# Novice is drawn dashed over Regular, so curves that coincide both stay visible.
PROFILE_STYLES = {"Regular": {"ls": "-", "lw": 2.6}, "Novice": {"ls": (0, (4, 3)), "lw": 1.6}}
PLACE_COLOURS = {"level": "#4C72B0", "shop": "#C44E52", "workshop": "#8172B2", "zoo": "#55A868"}
DPI = 110


# ---- Running ----


def run_all(game, runs, levels, out_dir, jobs, extra):
    """Plays every (profile, seed), showing a progress line; returns {(profile, seed): lines}."""
    runs_dir = os.path.join(out_dir, "runs")
    os.makedirs(runs_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zf-balance-")
    plan = [(p, seed) for seed in range(1, runs + 1) for p in PROFILES]
    files = {key: os.path.join(runs_dir, f"{key[0]}-{key[1]}.jsonl") for key in plan}
    for f in files.values():
        if os.path.exists(f):
            os.remove(f)
    outcomes = {}

    def play(key):
        profile, seed = key
        args = [game, "--headless", "--autoplay", str(levels), "--autoplay-skill",
                profile.lower(), "--seed", str(seed), "--data-dir",
                os.path.join(work, f"{profile}-{seed}"), "--report", files[key],
                "--log-level", "error"] + extra
        done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, check=False)
        outcomes[key] = (done.returncode, done.stderr.strip())

    total = len(plan) * levels
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play, key) for key in plan]
        while True:
            finished = sum(f.done() for f in futures)
            played = sum(count_levels(f) for f in files.values())
            progress(f"balance-report: {played}/{total} levels played, {finished}/{len(plan)} "
                     f"runs done, {time.monotonic() - started:.0f} s", finished == len(plan))
            if finished == len(plan):
                break
            time.sleep(0.5)
        for f in futures:
            f.result()

    results = {}
    failed = []
    for key in plan:
        code, err = outcomes[key]
        lines = read_lines(files[key])
        # Exit 1: the bot found the game stuck; its lines up to there still count.
        if code not in (0, 1) or not lines or lines[-1].get("type") != "summary":
            failed.append(f"{key[0]} seed {key[1]}: exit {code}: {err or 'no summary line'}")
        results[key] = lines
    if failed:
        sys.exit("balance-report: runs failed:\n  " + "\n  ".join(failed))
    return results


_last_progress = [0.0]


def progress(text, final=False):
    """One line rewritten in place on a terminal; elsewhere (CI logs) a line every 5 s."""
    if sys.stderr.isatty():
        sys.stderr.write("\r" + text.ljust(78) + ("\n" if final else ""))
    elif final or time.monotonic() - _last_progress[0] >= 5:
        _last_progress[0] = time.monotonic()
        sys.stderr.write(text + "\n")
    sys.stderr.flush()


def count_levels(path):
    try:
        with open(path, encoding="utf-8") as f:
            return sum(1 for line in f if line.startswith('{"type":"level"'))
    except FileNotFoundError:
        return 0


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except FileNotFoundError:
        return []


# ---- Figures ----


class Stats:
    """Per level (by number) and per play (by place in the chain), for each profile."""

    def __init__(self, results):
        self.by_level = {p: defaultdict(list) for p in PROFILES}  # level -> lines
        self.by_play = {p: defaultdict(list) for p in PROFILES}  # index -> lines
        self.summaries = {p: [] for p in PROFILES}
        self.kind = {}
        for (profile, _seed), lines in results.items():
            for line in lines:
                if line["type"] == "summary":
                    self.summaries[profile].append(line)
                    continue
                self.by_level[profile][line["level"]].append(line)
                self.by_play[profile][line["index"]].append(line)
                self.kind[line["level"]] = line["kind"]
        self.level_numbers = sorted(self.kind)

    def share(self, profile, level, clean):
        tries = self.by_level[profile].get(level, [])
        if not tries:
            return None
        wins = [t for t in tries if t["won"] and (not clean or t["revives"] == 0)]
        return len(wins) / len(tries)

    def won_seconds(self, profile, level):
        return [t["seconds"] for t in self.by_level[profile].get(level, []) if t["won"]]


def shade_kinds(ax, stats, x_of=lambda level: level):
    """Run levels get a tinted column, so runs and duels are told apart on every chart."""
    for level in stats.level_numbers:
        if stats.kind[level] == "run":
            x = x_of(level)
            ax.axvspan(x - 0.5, x + 0.5, color=KIND_COLOURS["run"], alpha=0.15, lw=0)


def kind_legend():
    return [Patch(color=KIND_COLOURS["duel"], alpha=0.6, label="duel level"),
            Patch(color=KIND_COLOURS["run"], alpha=0.3, label="run level")]


def level_axis(ax, stats):
    levels = stats.level_numbers
    ax.set_xlim(min(levels) - 0.7, max(levels) + 0.7)
    ax.set_xticks(levels)
    ax.tick_params(axis="x", labelsize=8)
    for label, level in zip(ax.get_xticklabels(), levels):
        label.set_color(KIND_COLOURS[stats.kind[level]])
        if level % 6 == 4:
            label.set_fontweight("bold")
    for level in levels:
        if level % 6 == 0 and level > 0:
            ax.axvline(level - 0.5, color="#999999", lw=0.8, ls=":")
    ax.set_xlabel("level (bold: boss; dotted lines: worlds)")


def chart_won(stats):
    fig, ax = plt.subplots(figsize=(11, 5.8))
    shade_kinds(ax, stats)
    for target in TARGETS:
        first = True
        low, high = target["low"], target["high"]
        for level in stats.level_numbers:
            if target["levels"](level):
                ax.add_patch(plt.Rectangle((level - 0.45, low * 100), 0.9, (high - low) * 100,
                                           color="#F2C14E", alpha=0.45, lw=0,
                                           label=target["label"] if first else None))
                first = False
    for profile in PROFILES:
        colour = PROFILE_COLOURS[profile]
        xs = [lv for lv in stats.level_numbers if stats.by_level[profile].get(lv)]
        if not xs:
            continue
        won = [100 * stats.share(profile, lv, False) for lv in xs]
        clean = [100 * stats.share(profile, lv, True) for lv in xs]
        # Regular wide and Novice narrow on top, so shares that coincide both show.
        wide = profile == PROFILES[0]
        ax.plot(xs, won, "-o", color=colour, ms=6 if wide else 3.5, lw=2.8 if wide else 1.3,
                label=f"{profile}: won")
        ax.plot(xs, clean, "--s", color=colour, ms=6 if wide else 3.5, lw=2 if wide else 1.1,
                alpha=0.85, label=f"{profile}: won without a revive")
    ax.set_ylim(-3, 103)
    ax.set_ylabel("share of attempts, %")
    ax.set_title("Won, and won without a revive, per level")
    level_axis(ax, stats)
    ax.grid(axis="y", alpha=0.3)
    handles, _ = ax.get_legend_handles_labels()
    # Under the axis: shares reach every height.
    ax.legend(handles=handles + kind_legend(), fontsize=8, loc="upper center",
              bbox_to_anchor=(0.5, -0.13), ncol=4, frameon=False)
    fig.tight_layout()
    return fig


def chart_time(stats):
    fig, ax = plt.subplots(figsize=(11, 4.8))
    shade_kinds(ax, stats)
    width = 0.38
    for i, profile in enumerate(PROFILES):
        offset = (i - 0.5) * width
        data, pos, colours = [], [], []
        for level in stats.level_numbers:
            secs = stats.won_seconds(profile, level)
            if secs:
                data.append(secs)
                pos.append(level + offset)
                colours.append(KIND_COLOURS[stats.kind[level]])
        if not data:
            continue
        box = ax.boxplot(data, positions=pos, widths=width * 0.9, patch_artist=True,
                         showfliers=False, whis=(0, 100), manage_ticks=False,
                         medianprops={"color": PROFILE_COLOURS[profile], "lw": 1.8})
        for patch, colour in zip(box["boxes"], colours):
            patch.set_facecolor(colour)
            patch.set_alpha(0.55 if profile == "Regular" else 0.3)
            patch.set_edgecolor(PROFILE_COLOURS[profile])
    ax.set_ylabel("game-loop seconds, won levels")
    ax.set_title("Time of a won level (start to payment): median, quartiles and range; "
                 "left Regular, right Novice")
    level_axis(ax, stats)
    ax.grid(axis="y", alpha=0.3)
    medians = [plt.Line2D([], [], color=PROFILE_COLOURS[p], lw=1.8,
                          label=f"{p} median ({'left' if p == PROFILES[0] else 'right'})")
               for p in PROFILES]
    # Room above the boxes for the legend in one row.
    ax.set_ylim(0, ax.get_ylim()[1] * 1.15)
    ax.legend(handles=kind_legend() + medians, fontsize=8, loc="upper left", ncol=4)
    fig.tight_layout()
    return fig


def median_by_play(stats, profile, value):
    xs, med, low, high = [], [], [], []
    for index in sorted(stats.by_play[profile]):
        values = [value(line) for line in stats.by_play[profile][index]]
        values = [v for v in values if v is not None]
        if not values:
            continue
        xs.append(index + 1)
        med.append(statistics.median(values))
        qs = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
        low.append(qs[0])
        high.append(qs[2])
    return xs, med, low, high


def finish_chain_chart(fig, ax, ylabel, title):
    """Labels, grid and legend of a chart drawn over the levels played, from 0 up."""
    ax.set_xlabel("levels played (the chain, replays included)")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.set_ylim(bottom=0)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, loc="upper left")
    fig.tight_layout()
    return fig


def chart_coins(stats):
    fig, ax = plt.subplots(figsize=(11, 5))
    price_names = sorted({name for profile in PROFILES for lines in stats.by_play[profile].values()
                          for line in lines for name in line.get("prices", {})})
    styles = [":", "-.", (0, (5, 2)), (0, (1, 3))]
    for profile in PROFILES:
        colour = PROFILE_COLOURS[profile]
        xs, med, low, high = median_by_play(stats, profile, lambda line: line["coinsAfter"])
        if not xs:
            continue
        ax.plot(xs, med, color=colour, label=f"{profile}: coins (median)",
                **PROFILE_STYLES[profile])
        ax.fill_between(xs, low, high, color=colour, alpha=0.12, lw=0)
        if profile == "Regular":
            for name, style in zip(price_names, styles):
                pxs, pmed, _, _ = median_by_play(
                    stats, profile, lambda line, n=name: line.get("prices", {}).get(n))
                # The shop's prices in red, the zoo's in teal (apart from Novice's green).
                shade = "#1F7A8C" if name.startswith("zoo") else "#C44E52"
                ax.plot(pxs, pmed, ls=style, color=shade, lw=1.4,
                        label=f"price: {PRICE_LABELS.get(name, name)} (Regular)")
    return finish_chain_chart(fig, ax, "coins",
                              "Coins after each level (median, quartile band) against the prices")


def chart_fighter(stats):
    fig, ax = plt.subplots(figsize=(11, 4))
    for profile in PROFILES:
        colour = PROFILE_COLOURS[profile]
        xs, med, low, high = median_by_play(stats, profile, lambda line: line["fighter"]["level"])
        if not xs:
            continue
        ax.step(xs, med, where="mid", color=colour, label=f"{profile}: median",
                **PROFILE_STYLES[profile])
        ax.fill_between(xs, low, high, step="mid", color=colour, alpha=0.12, lw=0)
    return finish_chain_chart(fig, ax, "fighter's level",
                              "The fighter's level over the chain (median, quartile band)")


def chart_places(stats):
    """Mean coins earned (up) and spent (down) at each place, per level played, Regular."""
    fig, ax = plt.subplots(figsize=(11, 4.6))
    profile = "Regular"
    indexes = sorted(stats.by_play[profile])
    xs = [i + 1 for i in indexes]
    up = [0.0] * len(xs)
    down = [0.0] * len(xs)
    for place in PLACES:
        earned = [statistics.mean(line["earned"][place] for line in stats.by_play[profile][i])
                  for i in indexes]
        spent = [-statistics.mean(line["spent"][place] for line in stats.by_play[profile][i])
                 for i in indexes]
        colour = PLACE_COLOURS[place]
        ax.bar(xs, earned, bottom=up, color=colour, width=0.8, label=f"{place}: earned")
        ax.bar(xs, spent, bottom=down, color=colour, width=0.8, alpha=0.5,
               hatch="//", label=f"{place}: spent")
        up = [a + b for a, b in zip(up, earned)]
        down = [a + b for a, b in zip(down, spent)]
    # Bars keep the axis tight to them; leave room above and below.
    ax.set_ylim(min(down + [0]) * 1.12 - 20, max(up + [0]) * 1.12 + 20)
    zoo = sum(line["earned"]["zoo"] for lines in stats.by_play[profile].values() for line in lines)
    ax.axhline(0, color="#333333", lw=0.8)
    ax.set_xlabel("levels played (the chain, replays included)")
    ax.set_ylabel("coins, mean over the runs")
    ax.set_title("Where the coins come from and go, per level played (Regular)"
                 + ("" if zoo else "; the zoo has earned nothing yet"))
    ax.grid(axis="y", alpha=0.3)
    ax.legend(fontsize=8, loc="lower left", ncol=4)
    fig.tight_layout()
    return fig


CHARTS = [
    ("won", "Won per level", chart_won),
    ("time", "Time per level", chart_time),
    ("coins", "Coins and prices", chart_coins),
    ("fighter", "The fighter's level", chart_fighter),
    ("places", "Coins by place", chart_places),
]


# ---- The page ----


def table_html(stats):
    head = ["level", "world", "kind"]
    for p in PROFILES:
        head += [f"{p} attempts", f"{p} won %", f"{p} clean %", f"{p} s (median)",
                 f"{p} revives/attempt"]
    rows = []
    for level in stats.level_numbers:
        cells = [str(level), str(level // 6 + 1), stats.kind[level]]
        for p in PROFILES:
            tries = stats.by_level[p].get(level, [])
            if not tries:
                cells += ["0", "", "", "", ""]
                continue
            secs = stats.won_seconds(p, level)
            cells += [str(len(tries)), f"{100 * stats.share(p, level, False):.0f}",
                      f"{100 * stats.share(p, level, True):.0f}",
                      f"{statistics.median(secs):.1f}" if secs else "",
                      f"{sum(t['revives'] for t in tries) / len(tries):.2f}"]
        cls = ' class="boss"' if level % 6 == 4 else ""
        rows.append(f"<tr{cls}>" + "".join(f"<td>{html.escape(c)}</td>" for c in cells) + "</tr>")
    return ("<table><thead><tr>" + "".join(f"<th>{html.escape(h)}</th>" for h in head)
            + "</tr></thead><tbody>" + "\n".join(rows) + "</tbody></table>")


def summary_html(stats, runs, levels, commit, extra):
    args = f" with <code>{html.escape(' '.join(extra))}</code>" if extra else ""
    parts = [f"<p>{runs} fresh saves for each profile (seeds 1 to {runs}), {levels} levels each "
             f"(a lost level counts as one and sends the bot back to its world's first level)"
             f"{args}; game {html.escape(commit)}, made {datetime.datetime.now():%Y-%m-%d %H:%M}."
             f"</p><ul>"]
    for p in PROFILES:
        s = stats.summaries[p]
        played = sum(x["levels"] for x in s)
        won = sum(x["won"] for x in s)
        clean = sum(x["wonWithoutRevive"] for x in s)
        stuck = [str(x["seed"]) for x in s if x["stuck"]]
        reached = max((lv for lv, lines in stats.by_level[p].items() if lines), default=0)
        coins = statistics.median(x["coinsAfter"] for x in s) if s else 0
        parts.append(
            f"<li><b>{p}</b>: {won} of {played} levels won ({100 * won / max(played, 1):.0f} %), "
            f"{clean} without a revive; furthest level {reached}; median coins at the end "
            f"{coins:.0f}" + (f"; stuck: seeds {', '.join(stuck)}" if stuck else "") + "</li>")
    parts.append("</ul>")
    return "".join(parts)


PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>zoofight balance report</title>
<style>
body {{ font-family: sans-serif; margin: 1.5em auto; max-width: 1250px; color: #222; }}
img {{ max-width: 100%; border: 1px solid #ddd; margin: 0.4em 0 1.2em; }}
table {{ border-collapse: collapse; font-size: 13px; }}
th, td {{ border: 1px solid #ccc; padding: 2px 6px; text-align: right; }}
th {{ background: #f0f0f0; }}
tr.boss td {{ background: #fff6dd; }}
</style></head><body>
<h1>zoofight balance report</h1>
{summary}
{charts}
<h2>Per level</h2>
<p>Attempts, the share won, the share won without a revive (clean), the median time of a won
level in game-loop seconds and the revives per attempt. Boss levels are tinted.</p>
{table}
</body></html>
"""


def git_commit(root):
    try:
        return subprocess.run(["git", "-C", root, "describe", "--always", "--dirty"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def write_page(stats, out_dir, runs, levels, root, extra):
    charts = []
    for name, title, draw in CHARTS:
        fig = draw(stats)
        path = os.path.join(out_dir, f"{name}.png")
        fig.savefig(path, dpi=DPI)
        plt.close(fig)
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        charts.append(f'<h2>{html.escape(title)}</h2>\n<img alt="{html.escape(title)}" '
                      f'src="data:image/png;base64,{data}">')
    page = PAGE.format(summary=summary_html(stats, runs, levels, git_commit(root), extra),
                       charts="\n".join(charts), table=table_html(stats))
    path = os.path.join(out_dir, "index.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    return path


def main():
    parser = argparse.ArgumentParser(prog="balance-report", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("runs", type=int, help="fresh saves per profile")
    parser.add_argument("levels", type=int, help="levels each save plays")
    parser.add_argument("out", nargs="?", help="output folder (default build/balance-report)")
    parser.add_argument("--game", help="the game binary (default build/zoofight)")
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    args = parser.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    if args.runs < 1 or args.levels < 1:
        parser.error("RUNS and LEVELS must be 1 or more")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    game = args.game or os.path.join(root, "build", "zoofight")
    out_dir = os.path.abspath(args.out or os.path.join(root, "build", "balance-report"))
    if not os.access(game, os.X_OK):
        sys.exit(f"balance-report: no game at {game} (build it with ./test or ./play)")
    os.makedirs(out_dir, exist_ok=True)
    jobs = int(os.environ.get("ZF_JOBS", "0")) or os.cpu_count() or 1
    results = run_all(game, args.runs, args.levels, out_dir, jobs, extra)
    stats = Stats(results)
    page = write_page(stats, out_dir, args.runs, args.levels, root, extra)
    print(page)
    for name, _, _ in CHARTS:
        print(os.path.join(out_dir, f"{name}.png"))


if __name__ == "__main__":
    main()
