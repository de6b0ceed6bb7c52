#!/usr/bin/env python3
"""Makes the tables of docs/performance.md ("Every goal in one run") from a run of
tools/bench_all.sh.

  tools/bench_table.py OUT_DIR     the tables, in Markdown, on standard output
  tools/bench_table.py --strace-list
                                   "PROGRAM BENCHMARK" for each benchmark of the pairs of the
                                   first table, which tools/bench_all.sh runs once under strace

OUT_DIR holds before/ and after/, each with PROGRAM.json (Google Benchmark's JSON, repetitions
interleaved), strace/PROGRAM.BENCHMARK.txt (`strace -c` of one iteration, '/' in the name
written as '_') and options-form.txt (`/usr/bin/time -f '%e %M'` of loading the form of many options).

Per case: the median of each side's repetitions and its cv (standard deviation over mean), the
ratio of the medians and the range of the per-repetition ratios (the library's repetition i
against the baseline's repetition i: the i-th of each in the shuffled order of the interleaved
run), and the ratio of the CPU times' medians, for the build after and the build before.
"""

import json
import os
import statistics
import sys

# Goal numbers as docs/performance.md numbers them; "store" for the settings store's pairs.
# kind "pair": LIB against BASE. "less": LIB less SUB against BASE. "per": LIB's time divided
# by N (per option). "startup": as a pair, the CPU time and peak memory the children's (counters).
# "growth": LIB at the larger count against BASE, LIB at the smaller, divided by SCALE.
# "form": the form of many options, loaded once by `dremal run` (options-form.txt).
ROWS = [
    dict(goal=1, case="mixed Qt form, N = 100", program="qt_form_bench",
         lib="BM_QtHost_MixedForm/100", base="BM_Baseline_MixedPlainWidgets/100", limit=1.2),
    dict(goal=1, case="mixed Qt form, N = 1,000", program="qt_form_bench",
         lib="BM_QtHost_MixedForm/1000", base="BM_Baseline_MixedPlainWidgets/1000", limit=1.2),
    dict(goal=1, case="NumInputBoxes, 100", program="qt_form_bench",
         lib="BM_QtHost_FormOfNumInputBoxes/100", base="BM_Baseline_QLineEdits/100", limit=1.15),
    dict(goal=1, case="NumInputBoxes, 500", program="qt_form_bench",
         lib="BM_QtHost_FormOfNumInputBoxes/500", base="BM_Baseline_QLineEdits/500", limit=1.15),
    dict(goal=1, case="NumInputBoxes, 2,000", program="qt_form_bench",
         lib="BM_QtHost_FormOfNumInputBoxes/2000", base="BM_Baseline_QLineEdits/2000", limit=1.15),
    dict(goal=1, case="MemoBox, a 1 MB `Text` set", program="qt_memo_bench",
         lib="BM_QtHost_MemoBoxSetText1MB", base="BM_Baseline_QPlainTextEditSetPlainText1MB",
         limit=1.5),
    dict(goal=2, case="`dremal run` of an empty script, started and waited for",
         program="startup_bench", kind="startup", lib="BM_DremalRun_EmptyScript/real_time",
         base="Plain_HeadlessRun_EmptyScript/real_time", limit=1.5),
    dict(goal=3, case="`SaveControlsToIni`, 1,000 changed", program="setting_handle_bench",
         lib="BM_SaveControlsToIni_Changed/1000", base="BM_Plain_IniSave/1000", limit=1.3),
    dict(goal=3, case="`SaveControlsToIni`, 10,000 changed", program="setting_handle_bench",
         lib="BM_SaveControlsToIni_Changed/10000", base="BM_Plain_IniSave/10000", limit=1.5),
    dict(goal=3, case="`SaveControlsToIni`, 50,000 changed", program="setting_handle_bench",
         lib="BM_SaveControlsToIni_Changed/50000", base="BM_Plain_IniSave/50000", limit=1.5),
    dict(goal=4, case="`GetControlsFromIni`, 1,000", program="setting_handle_bench",
         lib="BM_GetControlsFromIni", base="BM_Plain_IniLoad", limit=1.3),
    dict(goal=4, case="the INI layer alone (`LoadIniAndGet` against `Plain_IniReadOnly`)",
         program="setting_handle_bench", lib="BM_LoadIniAndGet", base="BM_Plain_IniReadOnly"),
    dict(goal=4, case="canonicalising through the control (`ValidateValue` less `SetTextOnly`)",
         program="number_text_bench", kind="less", lib="BM_ValidateValue", sub="BM_SetTextOnly",
         base="BM_Baseline_FromCharsToChars/0", limit=1.5),
    dict(goal=4, case="the same against the 15-digit round trip", program="number_text_bench",
         kind="less", lib="BM_ValidateValue", sub="BM_SetTextOnly",
         base="BM_Baseline_FromCharsToChars/1"),
    dict(goal=5, case="`ListBoxEx::AddItem`, 8,000", program="list_box_ex_bench",
         lib="BM_ListBoxEx_AddItem/8000", base="BM_Plain_AddItem/8000", limit=1.5),
    dict(goal=5, case="`ListBoxEx::AddItem`, 32,000", program="list_box_ex_bench",
         lib="BM_ListBoxEx_AddItem/32000", base="BM_Plain_AddItem/32000", limit=1.5),
    dict(goal=6, case="MultiOption, per option headless, 32,767 options",
         program="multi_option_bench", kind="per", lib="BM_MultiOption_OptionNum/32767",
         count=32767, limit_seconds=5e-6),
    dict(goal=6, case="the same, 1,000 options", program="multi_option_bench", kind="per",
         lib="BM_MultiOption_OptionNum/1000", count=1000),
    dict(goal=6, case="the same, 4,000 options", program="multi_option_bench", kind="per",
         lib="BM_MultiOption_OptionNum/4000", count=4000),
    dict(goal=6, case="the form of 20 MultiOptions of 32,767 options (`dremal run FORM` of an "
         "empty script, one run under `/usr/bin/time`, not a benchmark)", kind="form",
         limit_seconds=5.0),
    dict(goal=6, case="Qt layout, 1,000 options", program="qt_multi_option_bench",
         lib="BM_QtHost_MultiOptionLayout/1000", base="BM_Baseline_QRadioButtons/1000", limit=1.2),
    dict(goal=6, case="Qt layout, 4,000 options", program="qt_multi_option_bench",
         lib="BM_QtHost_MultiOptionLayout/4000", base="BM_Baseline_QRadioButtons/4000", limit=1.2),
    dict(goal="store", case="`SaveControlsToRegistry`, 1,000 (SQLite)",
         program="setting_handle_bench", lib="BM_SaveControlsToRegistry", base="BM_Plain_SqliteSave"),
    dict(goal="store", case="`GetControlsFromRegistry`, 1,000 (SQLite)",
         program="setting_handle_bench", lib="BM_GetControlsFromRegistry", base="BM_Plain_SqliteLoad"),
    dict(goal="store", case="the store alone (`ReadAppAndGet` against the bare `SELECT`)",
         program="setting_handle_bench", lib="BM_ReadAppAndGet", base="BM_Plain_SqliteSelectOnly"),
    dict(goal="store", case="`SaveControlsToRegistry`, 1,000 (PostgreSQL)",
         program="settings_server_bench", lib="BM_SaveControlsToRegistry", base="BM_Plain_ServerSave"),
    dict(goal="store", case="`GetControlsFromRegistry`, 1,000 (PostgreSQL)",
         program="settings_server_bench", lib="BM_GetControlsFromRegistry",
         base="BM_Plain_ServerLoadAndAssign"),
]

# The other programs' pairs, with the goals they had.
OTHER_ROWS = [
    dict(case="form file, 1,000 NumInputBoxes opened", program="form_file_bench",
         lib="BM_OpenForm/1000", base="BM_Baseline_JsonParseAndCreateByCode/1000", limit=2.0),
    dict(case="form file, 50,000 NumInputBoxes opened", program="form_file_bench",
         lib="BM_OpenForm/50000", base="BM_Baseline_JsonParseAndCreateByCode/50000", limit=2.0),
    dict(case="form file, 50,000 against 1,000 opened, per control",
         program="form_file_bench", kind="growth", lib="BM_OpenForm/50000",
         base="BM_OpenForm/1000", scale=50, limit=1.3),
    dict(case="file-name check, 1,000 names as listed", program="file_name_check_bench",
         lib="BM_NameCheckAsListed", base="BM_FilesystemExists", limit=3.0),
    dict(case="MoveList `>>`, 10,000", program="move_list_bench", lib="MoveList_MoveAll/10000",
         base="Plain_MoveAll/10000", limit=2.0),
    dict(case="MoveList `LSort`, 10,000", program="move_list_bench", lib="MoveList_LSort/10000",
         base="Plain_StableSort/10000", limit=2.0),
    dict(case="ListBoxEx filled and emptied, 32,000 against 8,000", program="list_box_ex_bench",
         kind="growth", lib="BM_ListBoxEx_FillThenEmptyFromTheWidest/32000",
         base="BM_ListBoxEx_FillThenEmptyFromTheWidest/8000", limit=5.0),
    dict(case="Qt ListBoxEx, 10,000 `AddItem`", program="qt_list_bench",
         lib="BM_QtHost_ListBoxExAddItem10000", base="BM_Baseline_QListWidgetAddItem10000",
         limit=1.5),
    dict(case="the settings walk by name against by code, 1,000", program="setting_handle_bench",
         lib="BM_WalkByName", base="BM_WalkByCode"),
]

# The system calls the strace table shows for each pair beside the total: the calls of the
# work (shown whenever a side makes them) and the other I/O calls where the four counts (the
# library and the baseline, after and before) are not all the same.
STRACE_WORK_CALLS = ["fsync", "fdatasync", "rename", "flock", "fchmod", "pwrite64", "sendto",
                     "recvfrom"]
STRACE_IO_CALLS = ["openat", "read", "write", "pread64", "close", "newfstatat", "readlink",
                   "unlink", "poll"]

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def strace_file(program, name):
    return program + "." + name.replace("/", "_") + ".txt"


def strace_rows_of(rows):
    """The rows whose pairs go under strace: those with a baseline, each pair once."""
    return [row for row in rows if "base" in row and not row["case"].startswith("the same")]


def strace_list():
    seen = set()
    for row in strace_rows_of(ROWS):
        for key in ("lib", "base", "sub"):
            name = row.get(key)
            if name and (row["program"], name) not in seen:
                seen.add((row["program"], name))
                print(row["program"], name)


class Side:
    """One build's runs: per program, per benchmark, the repetitions in repetition order."""

    def __init__(self, folder):
        self.folder = folder
        self.runs = {}

    def repetitions(self, program, name):
        if program not in self.runs:
            self.runs[program] = self._load(program)
        reps = self.runs[program].get(name)
        if not reps:
            raise SystemExit(f"bench_table: no runs of {name} in {self.folder}/{program}.json")
        return reps

    def _load(self, program):
        with open(os.path.join(self.folder, program + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        runs = {}
        for b in data["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            scale = NS_PER_UNIT[b.get("time_unit", "ns")]
            rep = dict(index=b.get("repetition_index", 0), real=b["real_time"] * scale,
                       cpu=b["cpu_time"] * scale)
            if "cpu_ms" in b:
                rep["cpu"] = b["cpu_ms"] * NS_PER_UNIT["ms"]  # the child's CPU time
            if "maxrss_kB" in b:
                rep["rss_kb"] = b["maxrss_kB"]
            runs.setdefault(b["run_name"], []).append(rep)
        for reps in runs.values():
            reps.sort(key=lambda r: r["index"])
        return runs

    def strace(self, program, name):
        path = os.path.join(self.folder, "strace", strace_file(program, name))
        calls = {}
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    tokens = line.split()
                    if len(tokens) in (5, 6) and tokens[-1] != "total" and tokens[3].isdigit():
                        calls[tokens[-1]] = int(tokens[3])
        except FileNotFoundError:
            return None
        return calls

    def options_form(self):
        with open(os.path.join(self.folder, "options-form.txt"), encoding="utf-8") as f:
            seconds, kilobytes = f.read().split()[-2:]
        return float(seconds), int(kilobytes)


def cv(values):
    return statistics.stdev(values) / statistics.mean(values) if len(values) > 1 else 0.0


def duration(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return f"{significant(ns / size)} {unit}"
    return f"{significant(ns)} ns"


def significant(x):
    if x >= 100:
        return f"{x:,.0f}"
    if x >= 10:
        return f"{x:.1f}"
    return f"{x:.2f}"


def ratio(x):
    return f"{x:.2f}x"


class Measure:
    """A side's figures for a row: the library's repetitions (less SUB's, if any) and the
    baseline's."""

    def __init__(self, side, row):
        self.lib = side.repetitions(row["program"], row["lib"])
        if "sub" in row:
            sub = side.repetitions(row["program"], row["sub"])
            self.lib = [dict(r, real=r["real"] - s["real"], cpu=r["cpu"] - s["cpu"])
                        for r, s in zip(self.lib, sub)]
        self.base = side.repetitions(row["program"], row["base"]) if "base" in row else None

    @staticmethod
    def median(reps, key="real"):
        return statistics.median(r[key] for r in reps)

    def ratio(self, key="real"):
        return self.median(self.lib, key) / self.median(self.base, key)

    def ratio_range(self):
        per = [a["real"] / b["real"] for a, b in zip(self.lib, self.base)]
        return min(per), max(per)

    def cell(self, reps):
        values = [r["real"] for r in reps]
        text = f"{duration(statistics.median(values))} ({cv(values):.0%})"
        if "rss_kb" in reps[0]:
            text += f", {statistics.median(r['rss_kb'] for r in reps) / 1024:.1f} MB"
        return text


def goal_cell(row, value):
    if "limit" in row:
        met = value <= row["limit"]
        return f"≤ {row['limit']:g}x: " + ("**met**" if met else "not met")
    if "limit_seconds" in row:
        met = value <= row["limit_seconds"]
        limit = (f"{row['limit_seconds']:g} s" if row["limit_seconds"] >= 1
                 else f"{row['limit_seconds'] * 1e6:g} µs")
        return f"≤ {limit}: " + ("**met**" if met else "not met")
    return ""


def form_row(row, after, before):
    seconds_after, kb_after = after.options_form()
    seconds_before, kb_before = before.options_form()
    return [row["case"], f"**{seconds_after:.2f} s**, {kb_after / 1024:.0f} MB", "", "",
            f"{seconds_before:.2f} s, {kb_before / 1024:.0f} MB", "",
            goal_cell(row, seconds_after)]


def pair_row(row, after, before):
    if row.get("kind") == "form":
        return form_row(row, after, before)
    a, b = Measure(after, row), Measure(before, row)
    if row.get("kind") == "per":
        n = row["count"]
        per_after, per_before = a.median(a.lib) / n, b.median(b.lib) / n
        return [row["case"], f"{a.cell(a.lib)}: **{duration(per_after)}** an option", "", "", 
                f"{duration(b.median(b.lib))}: {duration(per_before)} an option", "",
                goal_cell(row, per_after * 1e-9)]
    if row.get("kind") == "growth":
        scale = row.get("scale", 1)
        lo, hi = a.ratio_range()
        blo, bhi = b.ratio_range()
        return [row["case"], a.cell(a.lib), a.cell(a.base),
                f"{ratio(a.ratio() / scale)} ({lo / scale:.2f}-{hi / scale:.2f})",
                f"{ratio(b.ratio() / scale)} ({blo / scale:.2f}-{bhi / scale:.2f})", "",
                goal_cell(row, a.ratio() / scale)]
    lo, hi = a.ratio_range()
    blo, bhi = b.ratio_range()
    ratio_after = a.ratio()
    cell_after = f"{ratio(ratio_after)} ({lo:.2f}-{hi:.2f})"
    if "limit" in row and ratio_after <= row["limit"]:
        cell_after = "**" + ratio(ratio_after) + f"** ({lo:.2f}-{hi:.2f})"
    return [row["case"], a.cell(a.lib), a.cell(a.base), cell_after,
            f"{ratio(b.ratio())} ({blo:.2f}-{bhi:.2f}); library {duration(b.median(b.lib))}",
            f"{ratio(a.ratio('cpu'))}; {ratio(b.ratio('cpu'))}", goal_cell(row, ratio_after)]


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(lines)


def strace_cell(calls, shown):
    if calls is None:
        return "(not run)"
    listed = ", ".join(f"{c} {calls[c]}" for c in shown if c in calls)
    total = f"{sum(calls.values()):,} calls"
    return f"{total}: {listed}" if listed else total


def strace_rows(after, before):
    rows = []
    for row in strace_rows_of(ROWS):
        names = [row["lib"], row["base"]] + ([row["sub"]] if "sub" in row else [])
        counts = [side.strace(row["program"], n) for side in (after, before) for n in names]
        found = [x for x in counts if x is not None]
        shown = [c for c in STRACE_WORK_CALLS if any(c in x for x in found)]
        shown += [c for c in STRACE_IO_CALLS if len({x.get(c, 0) for x in found}) > 1]
        cells = [strace_cell(x, shown) for x in counts]
        n = len(names)
        if n == 3:  # the library's benchmark, then the one it is less
            cells[0] = f"`{names[0][3:]}` {cells[0]}; `{names[2][3:]}` {cells[2]}"
            cells[n] = f"`{names[0][3:]}` {cells[n]}; `{names[2][3:]}` {cells[n + 2]}"
        rows.append([row["case"], cells[0], cells[1], cells[n], cells[n + 1]])
    return rows


def main(folder):
    after, before = Side(os.path.join(folder, "after")), Side(os.path.join(folder, "before"))
    header = ["Case", "Library, after (median, cv)", "Baseline, after (median, cv)",
              "Ratio after (range)", "Ratio before (range)", "CPU ratio after; before", "Goal"]
    rows = []
    for row in ROWS:
        cells = pair_row(row, after, before)
        cells[0] = f"{row['goal']}: {cells[0]}" if isinstance(row["goal"], int) else cells[0]
        rows.append(cells)
    print(table(header, rows))
    print()
    print(table(header, [pair_row(r, after, before) for r in OTHER_ROWS]))
    print()
    print(table(["Pair", "Library, after", "Baseline, after", "Library, before",
                 "Baseline, before"], strace_rows(after, before)))
    load = os.path.join(folder, "load.txt")
    if os.path.exists(load):
        with open(load, encoding="utf-8") as f:
            print("\nLoad average (1, 5, 15 minutes) at each step:\n")
            print("\n".join("    " + line.rstrip() for line in f))


if __name__ == "__main__":
    if sys.argv[1:] == ["--strace-list"]:
        strace_list()
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit(__doc__)
