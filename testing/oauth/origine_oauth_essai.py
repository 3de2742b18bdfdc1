#!/usr/bin/python3
"""An OAuth authorisation server for the tests of the device grant, over
HTTPS on 127.0.0.1 with the given certificate files: a POST to a path
ending in /devicecode answers a device authorisation (200, JSON), a POST to
a path ending in /token answers "authorization_pending" (400, JSON),
anything else 404. Each request is written to the journal as one JSON line:
its method, path and form fields, the value of a secret field (client
secret, device code, code, tokens, verifier, password) written "****".
Prints "PRET port=N" once it listens and stops when its standard input
closes."""

import argparse
import http.server
import json
import ssl
import sys
import threading
import urllib.parse

SECRETS = {"client_secret", "device_code", "code", "code_verifier", "refresh_token", "access_token",
           "id_token", "assertion", "client_assertion", "password"}

APPAREIL = {
    "device_code": "code-appareil-essai",
    "user_code": "ESSAI-1234",
    "verification_uri": "https://127.0.0.1/verification",
    "expires_in": 900,
    "interval": 5,
    "message": "Pour vous connecter, ouvrez https://127.0.0.1/verification et saisissez le code ESSAI-1234.",
}


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    journal = None
    verrou = threading.Lock()

    def log_message(self, format, *args):
        pass

    def _noter(self, corps):
        champs = {}
        for nom, valeurs in urllib.parse.parse_qs(corps.decode("utf-8", "replace"), keep_blank_values=True).items():
            champs[nom] = "****" if nom in SECRETS else valeurs[0]
        ligne = {"methode": self.command, "chemin": self.path, "champs": champs}
        with self.verrou, open(self.journal, "a", encoding="utf-8") as f:
            f.write(json.dumps(ligne, ensure_ascii=False) + "\n")

    def _repondre(self, statut, objet):
        corps = json.dumps(objet).encode("utf-8") if objet is not None else b""
        self.send_response(statut)
        if objet is not None:
            self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(corps)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(corps)

    def _traiter(self):
        longueur = int(self.headers.get("Content-Length") or 0)
        corps = self.rfile.read(longueur) if longueur > 0 else b""
        self._noter(corps)
        chemin = urllib.parse.urlsplit(self.path).path
        if self.command == "POST" and chemin.endswith("/devicecode"):
            self._repondre(200, APPAREIL)
        elif self.command == "POST" and chemin.endswith("/token"):
            self._repondre(400, {"error": "authorization_pending"})
        else:
            self._repondre(404, None)

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = _traiter


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--certificat", required=True)
    p.add_argument("--cle", required=True)
    p.add_argument("--journal", required=True)
    a = p.parse_args()

    Gestionnaire.journal = a.journal
    open(a.journal, "a").close()
    contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexte.load_cert_chain(a.certificat, a.cle)
    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
    serveur.daemon_threads = True
    # The handshake runs in the request's thread, at its first read.
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    print("PRET port=%d" % serveur.server_address[1], flush=True)
    sys.stdin.read()
    serveur.shutdown()
    serveur.server_close()


if __name__ == "__main__":
    main()
