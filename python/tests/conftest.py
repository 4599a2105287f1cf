"""The package's tests share lofivox-cli (to compare bytes with) and a scratch HOME for it, so
that no dictionary of the user's reaches either side. LOFIVOX_CLI names the program; without
it, build/lofivox-cli of this tree is taken, and the tests that need it are skipped when it is
missing."""

import os
import pathlib
import subprocess

import pytest

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def cli_path():
    given = os.environ.get("LOFIVOX_CLI")
    path = pathlib.Path(given) if given else REPOSITORY / "build" / "lofivox-cli"
    if not path.is_file():
        if given:
            pytest.fail(f"LOFIVOX_CLI={given} is no file")
        pytest.skip(f"no {path}: build the programs, or set LOFIVOX_CLI")
    return path


@pytest.fixture(scope="session")
def home(tmp_path_factory):
    """An empty HOME: no ~/.config/lofivox/dict.tsv, no ~/.asoundrc."""
    return tmp_path_factory.mktemp("home")


@pytest.fixture
def cli(cli_path, home):
    """Runs lofivox-cli with the arguments; returns the finished process (output as bytes)."""

    def run(*args, check=True):
        env = {k: v for k, v in os.environ.items() if k != "XDG_CONFIG_HOME"}
        env["HOME"] = str(home)
        done = subprocess.run([str(cli_path), *map(str, args)], env=env, capture_output=True,
                              stdin=subprocess.DEVNULL)
        if check and done.returncode != 0:
            raise AssertionError(f"lofivox-cli {args}: {done.returncode}: {done.stderr!r}")
        return done

    return run
