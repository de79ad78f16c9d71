"""Runs one end-to-end test file as ctest does (python3 run_file.py test_name), printing what
`python3 -m unittest -v test_name` prints, and writes each test's outcome (passed, failed, skipped with its
reason, and how often Wine's end of the program made it run again) to $LANXI_RESULTS_DIR/e2e_test_name.xml in
the JUnit form that scripts/test.sh reports from."""

import os
import sys
import time
import unittest
from xml.etree import ElementTree as ET


class RecordingResult(unittest.TextTestResult):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.outcomes = []  # (test id, outcome, message, seconds)
        self._began = {}

    def startTest(self, test):
        self._began[test.id()] = time.monotonic()
        super().startTest(test)

    def _record(self, test, outcome, message=""):
        began = self._began.get(test.id(), time.monotonic())
        self.outcomes.append((test.id(), outcome, message, time.monotonic() - began))

    def addSuccess(self, test):
        super().addSuccess(test)
        self._record(test, "passed")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._record(test, "failed", self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        self._record(test, "failed", self._exc_info_to_string(err, test))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._record(test, "skipped", reason)

    def addExpectedFailure(self, test, err):
        super().addExpectedFailure(test, err)
        self._record(test, "passed")

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self._record(test, "failed", "unexpected success")

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._record(subtest, "failed", self._exc_info_to_string(err, test))


def write_junit(path, name, outcomes, run_again=None):
    suite = ET.Element("testsuite", name=name, tests=str(len(outcomes)),
                       failures=str(sum(o == "failed" for _, o, _, _ in outcomes)),
                       skipped=str(sum(o == "skipped" for _, o, _, _ in outcomes)))
    for test_id, outcome, message, seconds in outcomes:
        case = ET.SubElement(suite, "testcase", name=test_id, time=f"{seconds:.3f}")
        if run_again and run_again.get(test_id):
            case.set("run_again", str(run_again[test_id]))
        if outcome == "failed":
            ET.SubElement(case, "failure", message=message.splitlines()[-1] if message else "").text = message
        elif outcome == "skipped":
            ET.SubElement(case, "skipped", message=message)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ET.ElementTree(suite).write(path + ".tmp", encoding="utf-8", xml_declaration=True)
    os.replace(path + ".tmp", path)


def enter_lane():
    """In the full run (scripts/test.sh) ctest hands each test one of several Wine environments, its lane
    (CTEST_RESOURCE_GROUP_0_LANES="id:N,slots:1"), described in $LANXI_LANES_DIR/N/lane.env as NAME=value
    lines. A lane handed out without its environment is an error, never a reason to use another one."""
    lane = os.environ.get("CTEST_RESOURCE_GROUP_0_LANES")
    if not lane:
        return
    lane_id = lane.split(",")[0].removeprefix("id:")
    path = os.path.join(os.environ.get("LANXI_LANES_DIR", ""), lane_id, "lane.env")
    if not os.path.isfile(path):
        sys.exit(f"lane {lane_id} has no environment ({path})")
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, _, value = line.rstrip("\n").partition("=")
            if name:
                os.environ[name] = value
    print(f"[lane {lane_id}: DISPLAY {os.environ.get('DISPLAY')}, WINEPREFIX {os.environ.get('WINEPREFIX')}]")


def main():
    name = sys.argv[1]
    enter_lane()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    tests = unittest.defaultTestLoader.loadTestsFromName(name)
    result = unittest.TextTestRunner(verbosity=2, resultclass=RecordingResult).run(tests)
    results_dir = os.environ.get("LANXI_RESULTS_DIR")
    if results_dir:
        import harness
        write_junit(os.path.join(results_dir, f"e2e_{name}.xml"), name, result.outcomes, harness.RUN_AGAIN)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
