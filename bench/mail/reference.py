#!/usr/bin/env python3
"""The reference clients of the mail benchmark: N sends with smtplib and N checks (USER,
PASS, STAT, QUIT) with poplib. Prints one `smtp MS` or `pop3 MS` line per run.

usage: reference.py HOST SMTP_PORT POP3_PORT TO USER PASSWORD BODY_FILE N
"""
import poplib
import smtplib
import sys
import time

host, smtp_port, pop3_port, to, user, password, body_file, n = sys.argv[1:9]
with open(body_file, "rb") as f:
    message = f.read()

smtp = []
for _ in range(int(n)):
    start = time.perf_counter()
    client = smtplib.SMTP(host, int(smtp_port), local_hostname="bench.test")
    client.sendmail("bench@example.com", [to], message)
    smtp.append((time.perf_counter() - start) * 1000)
    client.quit()

pop3 = []
for _ in range(int(n)):
    start = time.perf_counter()
    client = poplib.POP3(host, int(pop3_port))
    client.user(user)
    client.pass_(password)
    client.stat()
    client.quit()
    pop3.append((time.perf_counter() - start) * 1000)

for ms in smtp:
    print(f"smtp {ms:.4f}")
for ms in pop3:
    print(f"pop3 {ms:.4f}")
