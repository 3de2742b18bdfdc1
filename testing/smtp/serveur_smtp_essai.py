#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the tests of the SMTP client, over
Debian's aiosmtpd: in clear, with STARTTLS or with implicit TLS from the
given certificate files; PLAIN and LOGIN checked against one account,
XOAUTH2 and OAUTHBEARER checked against the exact SASL strings the client
must send; SMTPUTF8 on demand; 550 for the recipients named; on demand the
AUTH line last in the EHLO reply, and each reply byte in a write (a TLS
record) of its own (aiosmtpd writes a line a record); with
--fin-tls-groupee, the reply to QUIT and the TLS close in one TCP segment,
so that the client reads both at once; with --refus-donnees, the given
reply to the end of DATA, nothing kept. Each message is written to
the folder as NNNN.eml (its bytes) and NNNN.json (its envelope). With --muet
it is a silent peer instead: it accepts connections and never sends a byte
nor closes them. Prints "PRET port=N" once it listens and stops when its
standard input closes."""

import argparse
import base64
import json
import os
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, syntax


def port_libre():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Gestionnaire:
    def __init__(self, arguments, port):
        self.arguments = arguments
        self.port = port
        self.nombre = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.arguments.refuser:
            return "550 5.1.1 Destinataire inconnu"
        envelope.rcpt_tos.append(address)
        envelope.rcpt_options.append(rcpt_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.arguments.refus_donnees:
            return self.arguments.refus_donnees.encode("utf-8")
        self.nombre += 1
        base = os.path.join(self.arguments.dossier, "%04d" % self.nombre)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        enveloppe = {
            "mail_from": envelope.mail_from,
            "mail_options": envelope.mail_options,
            "rcpt_tos": envelope.rcpt_tos,
            "rcpt_options": envelope.rcpt_options,
            "smtp_utf8": envelope.smtp_utf8,
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "authentifie": session.authenticated,
        }
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(enveloppe, f, ensure_ascii=False)
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepte"

    def _jeton(self, args, attendu):
        if len(args) != 2:
            return AuthResult(success=False, handled=False)
        try:
            recu = base64.b64decode(args[1].encode(), validate=True).decode("utf-8")
        except Exception:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=recu == attendu, handled=False)

    async def auth_XOAUTH2(self, server, args):
        a = self.arguments
        return self._jeton(args, "user=%s\x01auth=Bearer %s\x01\x01" % (a.identifiant, a.jeton))

    async def auth_OAUTHBEARER(self, server, args):
        a = self.arguments
        return self._jeton(
            args,
            "n,a=%s,\x01host=%s\x01port=%d\x01auth=Bearer %s\x01\x01" % (a.identifiant, a.hote, self.port, a.jeton),
        )


def muet():
    """Accepts every connection and keeps it open, silent, until the
    standard input closes."""
    ecoute = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    ecoute.bind(("127.0.0.1", 0))
    ecoute.listen(16)
    connexions = []

    def accepter():
        while True:
            try:
                connexions.append(ecoute.accept()[0])
            except OSError:
                return

    threading.Thread(target=accepter, daemon=True).start()
    print("PRET port=%d" % ecoute.getsockname()[1], flush=True)
    sys.stdin.read()
    ecoute.close()
    for c in connexions:
        c.close()


async def ehlo_auth_en_dernier(self, server, session, envelope, hostname, responses):
    session.host_name = hostname
    lignes = [r for r in responses if r != "250 HELP" and not r.startswith("250-AUTH ")]
    lignes += [r for r in responses if r.startswith("250-AUTH ")]
    return lignes[:-1] + ["250 " + lignes[-1][4:]]


class SmtpOctetParEcriture(SMTP):
    async def push(self, status):
        octets = status.encode("utf-8" if self.enable_SMTPUTF8 else "ascii") if isinstance(status, str) else status
        for i in range(len(octets) + 2):
            self._writer.write((octets + b"\r\n")[i : i + 1])
            await self._writer.drain()


class ControleurOctetParEcriture(Controller):
    def factory(self):
        return SmtpOctetParEcriture(self.handler, **self.SMTP_kwargs)


class SmtpFinTlsGroupee(SMTP):
    @syntax("QUIT")
    async def smtp_QUIT(self, arg):
        # Corked, the 221's record and the close_notify that closing the
        # transport writes at once wait in the socket and leave together.
        connexion = self.transport.get_extra_info("socket")
        connexion.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 1)
        try:
            await super().smtp_QUIT(arg)
        finally:
            connexion.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 0)


class ControleurFinTlsGroupee(Controller):
    def factory(self):
        return SmtpFinTlsGroupee(self.handler, **self.SMTP_kwargs)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dossier")
    p.add_argument("--mode", choices=["clair", "starttls", "implicite"], default="clair")
    p.add_argument("--certificat")
    p.add_argument("--cle")
    p.add_argument("--identifiant", default="")
    p.add_argument("--mot-de-passe", dest="mot_de_passe", default="")
    p.add_argument("--jeton", default="")
    p.add_argument("--hote", default="localhost")
    p.add_argument("--smtputf8", action="store_true")
    p.add_argument("--refuser", action="append", default=[])
    p.add_argument("--sans-auth", dest="sans_auth", action="append", default=[])
    p.add_argument("--auth-en-dernier", dest="auth_en_dernier", action="store_true")
    p.add_argument("--octet-par-ecriture", dest="octet_par_ecriture", action="store_true")
    p.add_argument("--fin-tls-groupee", dest="fin_tls_groupee", action="store_true")
    p.add_argument("--refus-donnees", dest="refus_donnees", default="")
    p.add_argument("--muet", action="store_true")
    a = p.parse_args()
    if a.muet:
        muet()
        return
    if not a.dossier:
        p.error("--dossier est obligatoire")
    if a.auth_en_dernier:
        Gestionnaire.handle_EHLO = ehlo_auth_en_dernier

    contexte = None
    if a.mode != "clair":
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(a.certificat, a.cle)

    def authentifier(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == a.identifiant.encode() and auth_data.password == a.mot_de_passe.encode()
        return AuthResult(success=ok, handled=False)

    port = port_libre()
    parametres = dict(
        ident="ESMTP essai",
        enable_SMTPUTF8=a.smtputf8,
        authenticator=authentifier,
        # Implicit TLS is TLS too, which aiosmtpd's check sees only after STARTTLS.
        auth_require_tls=a.mode == "starttls",
        auth_exclude_mechanism=a.sans_auth,
    )
    if a.mode == "starttls":
        parametres["tls_context"] = contexte
    classe = Controller
    if a.octet_par_ecriture:
        classe = ControleurOctetParEcriture
    elif a.fin_tls_groupee:
        classe = ControleurFinTlsGroupee
    controleur = classe(
        Gestionnaire(a, port),
        hostname="127.0.0.1",
        port=port,
        ssl_context=contexte if a.mode == "implicite" else None,
        **parametres,
    )
    controleur.start()
    print("PRET port=%d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controleur.stop()


if __name__ == "__main__":
    main()
