"""What every end-to-end test shares: the windows' titles, the status that
reports a skip, and waiting with a deadline. Importing it connects to nothing."""
import os
import re
import sys
import time

TITLE = "Morvek Dice Pool Generator"
INFO_TITLE = "Information"
SKIPPED = 77  # the tests' SKIP_RETURN_CODE, and autopkgtest's for a skippable test


def scaled(seconds):
    """A deadline made longer on a slow machine (an emulated architecture), by
    the factor CTest's timeouts are scaled by: MORVEK_TIMEOUT_SCALE."""
    factor = os.environ.get("MORVEK_TIMEOUT_SCALE", "")
    return seconds * (int(factor) if re.fullmatch(r"[1-9][0-9]*", factor) else 1)


class Failure(Exception):
    """A check that did not hold; the message says what was seen."""


class Timeout(Failure):
    """A wait ran out; the message says what was awaited."""


def wait_until(predicate, what, timeout, interval=0.05, retry_on=()):
    """Calls predicate until it returns something true, and returns that.
    Raises Timeout naming `what` once `timeout` seconds have passed; an
    exception of a class in `retry_on` counts as not yet."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except retry_on:
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Timeout(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)
