"""The harness's small shared types: a box on the screen, a failed check, a skipped test."""

from __future__ import annotations

import shutil
from dataclasses import dataclass


class Skip(Exception):
    """The test cannot run here (a tool is missing); main exits 77."""


class Failure(AssertionError):
    """A check failed; main exits 1."""


def check(condition, message: str) -> None:
    """Fails the test with message unless condition holds."""
    if not condition:
        raise Failure(message)


def require_tools(*tools: str) -> None:
    """Skips the test when one of the command-line tools is not installed."""
    for tool in tools:
        if shutil.which(tool) is None:
            raise Skip(f"{tool} is not installed")


@dataclass(frozen=True)
class Box:
    """A rectangle on the screen: left, top, width, height."""

    left: int
    top: int
    width: int
    height: int

    def at(self, x: int, y: int) -> tuple[int, int]:
        """The screen point of (x, y) inside the box."""
        return (self.left + x, self.top + y)

    @property
    def center(self) -> tuple[int, int]:
        return (self.left + self.width // 2, self.top + self.height // 2)

    @property
    def bounds(self) -> tuple[int, int, int, int]:
        """As PIL wants it: left, top, right, bottom (right and bottom excluded)."""
        return (self.left, self.top, self.left + self.width, self.top + self.height)
