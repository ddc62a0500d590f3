#!/usr/bin/env python3
"""Hostile connections to the socket of a running Selvane window, by hand.

    cd /folder/with/qrt.db && selvane &        # the window holding the register
    bench/hostile-socket.py /folder/with/qrt.db --pid $!

Sends garbage, truncated and slow requests, holds many connections open at once and sends one
100 MB line, then asks the window to come to the front after each step and prints how long the
answer took and the window's memory (resident now and at its peak). A window that keeps answering
"raised" at once with stable memory passes; the figures go in bench/README.md.
"""
import argparse
import hashlib
import os
import socket
import threading
import time


def socket_path(directory):
    """Where the window answers: the register's name in the first of the user's runtime folders
    that holds it (the session's, /run/user/<uid>, /tmp/selvane-<uid>)."""
    register = os.path.join(os.path.realpath(directory), "qrt.db")
    name = "selvane-" + hashlib.sha256(register.encode()).hexdigest()[:32]
    uid = os.geteuid()
    for folder in (os.environ.get("XDG_RUNTIME_DIR", ""), f"/run/user/{uid}", f"/tmp/selvane-{uid}"):
        if folder and os.path.exists(os.path.join(folder, name)):
            return os.path.join(folder, name)
    raise SystemExit(f"no window answers for {register}")


def memory(pid):
    if not pid:
        return ""
    with open(f"/proc/{pid}/status") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return f"resident {fields['VmRSS'].strip()}, peak {fields['VmHWM'].strip()}"


def connect(path):
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    return connection


def raise_answer(path):
    started = time.monotonic()
    with connect(path) as connection:
        connection.settimeout(30)
        connection.sendall(b"raise\n")
        answer = connection.recv(64)
    return answer.strip().decode(errors="replace"), time.monotonic() - started


def report(step, path, pid):
    answer, seconds = raise_answer(path)
    print(f"{step:<34} answer {answer!r:<10} in {seconds * 1000:7.1f} ms   {memory(pid)}")


def garbage(path, count):
    for index in range(count):
        with connect(path) as connection:
            connection.sendall(os.urandom(200) + b"\n" if index % 2 else b"\x00\x01 export please\n")


def truncated(path, count):
    for _ in range(count):
        with connect(path) as connection:
            connection.sendall(b"expo")


def slow(path, connections, seconds):
    def one():
        with connect(path) as connection:
            for byte in b"raise"[:seconds]:
                connection.sendall(bytes([byte]))
                time.sleep(1)
    threads = [threading.Thread(target=one) for _ in range(connections)]
    for thread in threads:
        thread.start()
    return threads


def long_line(path, megabytes):
    sent = 0
    piece = b"x" * (1 << 20)
    with connect(path) as connection:
        try:
            for _ in range(megabytes):
                sent += connection.send(piece)
            connection.sendall(b"\n")
        except OSError as error:
            return f"closed by the window after {sent} bytes ({error.strerror})"
    return f"all {sent} bytes taken"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("directory", help="the folder of the register the window holds")
    parser.add_argument("--pid", type=int, default=0, help="the window's process, for its memory")
    parser.add_argument("--parallel", type=int, default=2000, help="connections held open at once")
    options = parser.parse_args()
    path = socket_path(options.directory)
    print(f"socket {path}")
    report("at rest", path, options.pid)
    garbage(path, 1000)
    report("after 1000 garbage requests", path, options.pid)
    truncated(path, 1000)
    report("after 1000 truncated requests", path, options.pid)
    slow_threads = slow(path, 50, 5)
    report("50 clients at 1 byte a second", path, options.pid)
    held = [connect(path) for _ in range(options.parallel)]
    for connection in held:
        connection.send(b"r")
    report(f"{options.parallel} connections open", path, options.pid)
    for connection in held:
        connection.close()
    for thread in slow_threads:
        thread.join()
    print(f"100 MB line: {long_line(path, 100)}")
    report("after the 100 MB line", path, options.pid)


if __name__ == "__main__":
    main()
