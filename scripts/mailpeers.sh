#!/usr/bin/env bash
# Real mail servers on loopback for the mail tests and the mail benchmark:
#   scripts/mailpeers.sh install   install Postfix, Dovecot and OpenSSL; starts no daemon
#   scripts/mailpeers.sh start     write the configuration and a fresh test certificate
#                                  authority, empty the mailboxes, start both servers
#   scripts/mailpeers.sh clear     empty the mailboxes (the servers keep running)
#   scripts/mailpeers.sh stop      stop both servers (only the processes of their pid files)
#   scripts/mailpeers.sh status
# As root, Debian 12, no systemd. Everything listens on 127.0.0.1 and ::1 only, and Postfix has
# no transport that sends off the machine: every message stays in a local Maildir.
#
# What runs (the ports can be moved with the variables below):
#   SMTP  25, 2525    plain, as a mail server of old: no TLS, no authentication
#   SMTP  2587        STARTTLS with the test certificate; AUTH PLAIN/LOGIN over TLS only;
#                     only authenticated clients may send
#   POP3  1110        clear text, no STLS
#   POP3  1111, 1995  STLS on the first, implicit TLS on the second
# The test authority's certificate is $RUN/tls/ca.pem; the servers' certificate names
# localhost, 127.0.0.1 and ::1. Mailboxes: $RUN/mail/<user>/Maildir, users and passwords below
# (the POP3 login is the user name, the SMTP address user@localhost or user@example.com).
set -euo pipefail
umask 022 # the Maildir owner (uid 5000) and dovecot must be able to traverse $RUN

RUN=${MAILPEERS_DIR:-/tmp/mailpeers/run} # not under /root: uid 5000 and dovecot traverse it
SMTP_PORT=${MAILPEERS_SMTP_PORT:-2525}
SMTP_TLS_PORT=${MAILPEERS_SMTP_TLS_PORT:-2587}
SMTP_PORT25=${MAILPEERS_PORT25:-1} # 1: plain SMTP on port 25 as well
POP3_PORT=${MAILPEERS_POP3_PORT:-1110}
POP3_STLS_PORT=${MAILPEERS_POP3_STLS_PORT:-1111}
POP3S_PORT=${MAILPEERS_POP3S_PORT:-1995}
VUID=${MAILPEERS_UID:-5000} # numeric owner of the Maildirs; needs no passwd entry
USERS=${MAILPEERS_USERS:-"tester:testpass tester2:testpass2 tester3:testpass3 tester4:testpass4"}
DOMAINS=${MAILPEERS_DOMAINS:-"localhost example.com"}
SASL_SOCKET=/var/spool/postfix/private/mailpeers-auth

log() { printf '[mailpeers] %s\n' "$*" >&2; }

listening() { # listening PORT: true if something listens on 127.0.0.1:PORT
    if command -v ss >/dev/null; then
        ss -Hltn "sport = :$1" 2>/dev/null | grep -q "127.0.0.1:$1"
    else
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
    fi
}
wait_port() { # wait_port PORT SECONDS
    local i
    for ((i = 0; i < $2 * 50; i++)); do
        listening "$1" && return 0
        sleep 0.02
    done
    log "port $1 did not open within $2 s"
    return 1
}
wait_gone() { # wait_gone PID SECONDS
    local i
    for ((i = 0; i < $2 * 50; i++)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.02
    done
    log "process $1 still alive after $2 s"
    return 1
}
postfix_pid() {
    local p
    p=$(tr -dc 0-9 2>/dev/null </var/spool/postfix/pid/master.pid || true)
    [ -n "$p" ] && kill -0 "$p" 2>/dev/null && echo "$p"
}
dovecot_pid() { # dovecot_pid INSTANCE
    local p
    p=$(cat "$RUN/dovecot-$1/base/master.pid" 2>/dev/null || true)
    [ -n "$p" ] && kill -0 "$p" 2>/dev/null && echo "$p"
}

do_install() {
    [ "$(id -u)" = 0 ] || { log "must run as root"; exit 1; }
    local wanted="postfix dovecot-pop3d openssl"
    if [ "$(dpkg-query -W -f='${Status}\n' $wanted 2>/dev/null | grep -c 'install ok installed')" = 3 ]; then
        return 0
    fi
    export DEBIAN_FRONTEND=noninteractive
    local made_policy=0
    if [ ! -e /usr/sbin/policy-rc.d ]; then # keep package scripts from starting daemons
        printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
        chmod 755 /usr/sbin/policy-rc.d
        made_policy=1
    fi
    echo "postfix postfix/main_mailer_type select Local only" | debconf-set-selections
    echo "postfix postfix/mailname string mailpeers.localdomain" | debconf-set-selections
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $wanted \
        </dev/null >/dev/null
    if [ "$made_policy" = 1 ]; then rm -f /usr/sbin/policy-rc.d; fi
}

do_clear() {
    local u
    for u in $USERS; do
        rm -rf "$RUN/mail/${u%%:*}"
        mkdir -p "$RUN/mail/${u%%:*}/Maildir/"{cur,new,tmp}
    done
    chown -R "$VUID:$VUID" "$RUN/mail"
    chmod -R go-rwx "$RUN/mail"/*
}

write_certificates() { # a fresh authority and server certificate for every start
    local tls="$RUN/tls"
    rm -rf "$tls"
    mkdir -p "$tls"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 7 \
        -subj "/CN=Orvana mail test authority" -keyout "$tls/ca.key" -out "$tls/ca.pem" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -subj "/CN=localhost" -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
        "extendedKeyUsage=serverAuth" "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1" \
        >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
        -CAcreateserial -days 7 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
    chmod 644 "$tls/ca.pem" "$tls/server.pem"
    chmod 600 "$tls/ca.key" "$tls/server.key"
}

write_dovecot_config() { # write_dovecot_config INSTANCE SSL LISTENERS [EXTRA]
    local dir="$RUN/dovecot-$1"
    mkdir -p "$dir/base"
    cat >"$dir/dovecot.conf" <<EOF
protocols = pop3
listen = 127.0.0.1, ::1
base_dir = $dir/base
instance_name = mailpeers-$1
log_path = $dir/dovecot.log
ssl = $2
ssl_cert = <$RUN/tls/server.pem
ssl_key = <$RUN/tls/server.key
ssl_min_protocol = TLSv1.2
disable_plaintext_auth = no
auth_mechanisms = plain login
mail_location = maildir:~/Maildir
first_valid_uid = $VUID
last_valid_uid = $VUID
pop3_uidl_format = %08Xu%08Xv
# No delay after a failed login, and no per-address penalty that would slow the next good
# login: the penalty socket is renamed, and a stale file of the old name is removed at start.
auth_failure_delay = 0
service anvil {
  unix_listener anvil-auth-penalty {
    path = anvil-auth-penalty-disabled
  }
}
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $RUN/users
}
userdb {
  driver = passwd-file
  args = username_format=%u $RUN/users
}
service pop3-login {
$3
}
${4:-}
EOF
}

write_configs() {
    mkdir -p "$RUN/postfix" "$RUN/mail"
    chmod 755 "$RUN" "$RUN/mail"
    : >"$RUN/postfix/vmailbox"
    : >"$RUN/users"
    local u user pass d
    for u in $USERS; do
        user=${u%%:*}
        pass=${u#*:}
        for d in $DOMAINS; do echo "$user@$d $user/Maildir/" >>"$RUN/postfix/vmailbox"; done
        echo "$user:{PLAIN}$pass:$VUID:$VUID::$RUN/mail/$user::" >>"$RUN/users"
    done
    chgrp dovecot "$RUN/users"
    chmod 640 "$RUN/users"

    local listen25=""
    [ "$SMTP_PORT25" = 1 ] &&
        listen25="smtp      inet  n       -       n       -       -       smtpd -o smtpd_tls_security_level=none"
    cat >/etc/postfix/main.cf <<EOF
# written by mailpeers.sh: local-only test MTA, virtual Maildir delivery, no outbound transport
compatibility_level = 3.6
myhostname = mailpeers.localdomain
mydomain = localdomain
myorigin = \$myhostname
mydestination =
inet_interfaces = loopback-only
inet_protocols = all
mynetworks = 127.0.0.0/8 [::1]/128
smtpd_banner = \$myhostname ESMTP \$mail_name
biff = no
append_dot_mydomain = no
alias_maps =
alias_database =
local_recipient_maps =
relayhost =
default_transport = error:local delivery only
relay_transport = error:local delivery only
smtpd_relay_restrictions = reject_unauth_destination
smtpd_peername_lookup = no
smtpd_tls_security_level = none
smtpd_tls_cert_file = $RUN/tls/server.pem
smtpd_tls_key_file = $RUN/tls/server.key
smtpd_tls_loglevel = 1
smtp_tls_security_level = none
smtpd_sasl_type = dovecot
smtpd_sasl_path = private/mailpeers-auth
# do not add Date/Message-ID/From or rewrite addresses for loopback clients
local_header_rewrite_clients =
virtual_mailbox_domains = ${DOMAINS// /, }
virtual_mailbox_base = $RUN/mail
virtual_mailbox_maps = texthash:$RUN/postfix/vmailbox
virtual_uid_maps = static:$VUID
virtual_gid_maps = static:$VUID
maillog_file = $RUN/postfix/maillog
maillog_file_prefixes = /var, /dev/stdout, $RUN
EOF
    cat >/etc/postfix/master.cf <<EOF
# written by mailpeers.sh: no smtp/lmtp client transports, nothing can be sent off this host
$listen25
$SMTP_PORT      inet  n       -       n       -       -       smtpd -o smtpd_tls_security_level=none
$SMTP_TLS_PORT      inet  n       -       n       -       -       smtpd
  -o smtpd_tls_security_level=may
  -o smtpd_sasl_auth_enable=yes
  -o smtpd_tls_auth_only=yes
  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject
pickup    unix  n       -       n       60      1       pickup
cleanup   unix  n       -       n       -       0       cleanup
qmgr      unix  n       -       n       300     1       qmgr
tlsmgr    unix  -       -       n       1000?   1       tlsmgr
rewrite   unix  -       -       n       -       -       trivial-rewrite
bounce    unix  -       -       n       -       0       bounce
defer     unix  -       -       n       -       0       bounce
trace     unix  -       -       n       -       0       bounce
verify    unix  -       -       n       -       1       verify
flush     unix  n       -       n       1000?   0       flush
proxymap  unix  -       -       n       -       -       proxymap
proxywrite unix -       -       n       -       1       proxymap
showq     unix  n       -       n       -       -       showq
error     unix  -       -       n       -       -       error
retry     unix  -       -       n       -       -       error
discard   unix  -       -       n       -       -       discard
virtual   unix  -       n       n       -       -       virtual
anvil     unix  -       -       n       -       1       anvil
scache    unix  -       -       n       -       1       scache
postlog   unix-dgram n  -       n       -       1       postlogd
EOF

    # Two standalone Dovecot instances (/etc/dovecot is not read): one in clear text as a POP3
    # server of old, one that offers STLS and implicit TLS. The second also answers Postfix's
    # authentication questions.
    write_dovecot_config plain no "  inet_listener pop3 {
    address = 127.0.0.1, ::1
    port = $POP3_PORT
  }
  inet_listener pop3s {
    port = 0
  }"
    write_dovecot_config tls yes "  inet_listener pop3 {
    address = 127.0.0.1, ::1
    port = $POP3_STLS_PORT
  }
  inet_listener pop3s {
    address = 127.0.0.1, ::1
    port = $POP3S_PORT
  }" "service auth {
  unix_listener $SASL_SOCKET {
    mode = 0660
    user = postfix
    group = postfix
  }
}"
}

start_dovecot() { # start_dovecot INSTANCE
    local dir="$RUN/dovecot-$1"
    : >"$dir/dovecot.log"
    rm -f "$dir/base/anvil-auth-penalty" # ENOENT: no auth penalty, and no 5 s retry
    # daemons must not inherit our stdout/stderr (a CI pipe would never reach its end)
    dovecot -c "$dir/dovecot.conf" </dev/null >"$dir/start.log" 2>&1 ||
        { cat "$dir/start.log" >&2; exit 1; }
}

do_start() {
    [ "$(id -u)" = 0 ] || { log "must run as root"; exit 1; }
    command -v postfix >/dev/null && command -v dovecot >/dev/null && command -v openssl >/dev/null ||
        { log "run 'install' first"; exit 1; }
    do_stop quiet
    local p
    for p in $POP3_PORT $POP3_STLS_PORT $POP3S_PORT $SMTP_PORT $SMTP_TLS_PORT \
        $([ "$SMTP_PORT25" = 1 ] && echo 25); do
        if listening "$p"; then log "port $p is already in use"; exit 1; fi
    done
    write_certificates
    write_configs
    do_clear
    : >"$RUN/postfix/maillog"
    start_dovecot plain
    start_dovecot tls
    postfix start >"$RUN/postfix/start.log" 2>&1 || { cat "$RUN/postfix/start.log" >&2; exit 1; }
    for p in $SMTP_PORT $SMTP_TLS_PORT $([ "$SMTP_PORT25" = 1 ] && echo 25) \
        $POP3_PORT $POP3_STLS_PORT $POP3S_PORT; do
        wait_port "$p" 10
    done
    : >"$RUN/running"
    log "postfix pid $(postfix_pid), dovecot pids $(dovecot_pid plain) $(dovecot_pid tls):" \
        "SMTP $SMTP_PORT (STARTTLS $SMTP_TLS_PORT), POP3 $POP3_PORT (STLS $POP3_STLS_PORT," \
        "TLS $POP3S_PORT) on 127.0.0.1, Maildirs $RUN/mail/<user>/Maildir"
}

do_stop() { # signal every master, then wait for all of them
    local pp="" d1="" d2=""
    rm -f "$RUN/running"
    if pp=$(postfix_pid); then postfix stop >/dev/null 2>&1 || true; fi
    if d1=$(dovecot_pid plain); then kill -TERM "$d1"; fi
    if d2=$(dovecot_pid tls); then kill -TERM "$d2"; fi
    if [ -n "$pp" ]; then wait_gone "$pp" 20; fi
    if [ -n "$d1" ]; then wait_gone "$d1" 20; fi
    if [ -n "$d2" ]; then wait_gone "$d2" 20; fi
    if [ "${1:-}" != quiet ]; then log "stopped"; fi
}

do_status() {
    echo "postfix master: $(postfix_pid || echo none)"
    echo "dovecot masters: $(dovecot_pid plain || echo none) $(dovecot_pid tls || echo none)"
    ss -Hltnp 2>/dev/null |
        grep -E ":(25|$SMTP_PORT|$SMTP_TLS_PORT|$POP3_PORT|$POP3_STLS_PORT|$POP3S_PORT) " || true
}

case "${1:-}" in
install) do_install ;;
start) do_start ;;
clear) do_clear ;;
stop) do_stop ;;
status) do_status ;;
*)
    echo "usage: $0 install|start|clear|stop|status" >&2
    exit 2
    ;;
esac
