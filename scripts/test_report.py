#!/usr/bin/env python3
"""Counts the outcomes of one part of the test run and names every test that failed or was skipped.

    test_report.py PART CTEST_JUNIT [RESULTS_DIR]

CTEST_JUNIT is ctest's --output-junit file. Where a ctest entry runs many tests (a Win32 suite, an end-to-end
file), it leaves their own outcomes in RESULTS_DIR/<entry>.xml (GoogleTest's XML or run_file.py's JUnit), and
those are counted one by one. An entry that failed with no failing test of its own inside (a crash, a time
limit) counts as a failure under its own name. An end-to-end test that ran again because Wine ended its program
(the "run_again" count run_file.py writes, see tests/e2e/harness.py) is named too. Prints the report and, last,
"counts PASSED FAILED SKIPPED"."""

import os
import sys
from xml.etree import ElementTree as ET


def outcome_of(case):
    if case.find("failure") is not None or case.find("error") is not None:
        return "failed"
    if case.find("skipped") is not None or case.get("result") in ("skipped", "suppressed") or \
            case.get("status") in ("notrun", "disabled"):
        return "skipped"
    return "passed"


def inner_cases(path):
    root = ET.parse(path).getroot()
    for case in root.iter("testcase"):
        name = case.get("name", "?")
        cls = case.get("classname")
        yield (f"{cls}.{name}" if cls and not name.startswith(cls) else name), outcome_of(case), case


def message_of(case):
    for tag in ("failure", "error", "skipped"):
        found = case.find(tag)
        if found is not None:
            text = found.get("message") or (found.text or "")
            return " ".join(text.split())[:200]
    return ""


def main():
    part, junit = sys.argv[1], sys.argv[2]
    results_dir = sys.argv[3] if len(sys.argv) > 3 else None
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    named = {"failed": [], "skipped": [], "run again after Wine ended the program": []}
    if not os.path.exists(junit):
        print(f"{part}: no results (the tests did not run)")
        print("counts 0 1 0")
        return
    for entry in ET.parse(junit).getroot().iter("testcase"):
        name, outcome = entry.get("name", "?"), outcome_of(entry)
        inner = os.path.join(results_dir, name + ".xml") if results_dir else None
        cases = None
        if inner and os.path.exists(inner):
            try:
                cases = list(inner_cases(inner))
            except ET.ParseError:
                cases = None
        if cases is None or (not cases and outcome != "passed"):
            cases = [(name, outcome, entry)]
        elif outcome == "failed" and not any(o == "failed" for _, o, _ in cases):
            cases.append((f"{name} (the test process failed: see its log)", "failed", entry))
        for case_name, case_outcome, element in cases:
            counts[case_outcome] += 1
            if case_outcome in named:
                named[case_outcome].append((case_name, message_of(element)))
            if element.get("run_again"):
                named["run again after Wine ended the program"].append(
                    (case_name, f"{element.get('run_again')}x, see its output"))
    print(f"{part}: {counts['passed']} passed, {counts['failed']} failed, {counts['skipped']} skipped")
    for kind in named:
        for case_name, message in named[kind]:
            print(f"  {kind}: {case_name}" + (f" ({message})" if message else ""))
    print(f"counts {counts['passed']} {counts['failed']} {counts['skipped']}")


if __name__ == "__main__":
    main()
