// Whole SMTP conversations on the loopback: against a scripted server for
// what a real one will not do (pipelining counted, pre-greeting, refusals at
// each step, silence, an endless line, no STARTTLS), and against Debian's
// aiosmtpd in clear, with STARTTLS and with implicit TLS for every
// mechanism, the received messages read back with Python's email package,
// with its replies a line or a byte a TLS record, and with its reply to
// QUIT and its TLS close read at once; then the probe of a server.
#include "mail/smtp/client_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/poste_reseau.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <openssl/pem.h>

#include <chrono>
#include <optional>
#include <thread>

namespace orvane {
namespace {

// The conversation's callback: what it is told; the conversation owns its
// batch and never asks it for mails.
class TRappelSmtpEssai : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TRappelSmtpEssai() : TObjetInterfacable(true) {}
  // Counts the request and supplies nothing. Converser checks that the count is still 0 at the
  // end, since a client built with its own batch must not come here.
  TypeCourriersSmtp FournirCourriers() override {
    ++demandesCourriers;
    return {};
  }
  // The trace is stored before the hook runs, and the hook runs inside the client's call. A test
  // can therefore act at an exact point of the exchange, such as the moment MAIL FROM is traced.
  void TraiterTrace(const QString& trace) override {
    traces << trace;
    if (surTrace) surTrace(trace);
  }
  void TraiterErreur(const QString& erreur) override { erreurs << erreur; }
  // Failures and successes go to one list, so a comparison checks the order of the outcomes and
  // that each mail is reported once. The reason is kept apart, and an empty one is dropped, so
  // erreursCourriers can be shorter than the number of failed mails.
  void TraiterEchecCourrierEnvoye(const QString& erreur, const TypeCourrierSmtp& courrier) override {
    bilans << u"echec "_qs + courrier.Identifiant;
    if (!erreur.isEmpty()) erreursCourriers << erreur;
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) override {
    bilans << u"succes "_qs + courrier.Identifiant;
  }

  int demandesCourriers = 0;
  // Left empty unless a test passes a hook; Converser sets it once the client exists, because the
  // hook receives that client.
  std::function<void(const QString&)> surTrace;
  QStringList traces;
  QStringList erreurs;
  QStringList erreursCourriers;
  QStringList bilans;

 protected:
  // Answers for the callback interface first and leaves the other identifiers to the base, whose
  // own interfaces would be lost without the second call.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TypeCourrierSmtp Courrier(const QString& id, const QStringList& directs, const QStringList& caches = {},
                          const QString& expediteur = u"secretariat@lycee.fr"_qs) {
  // Slot 0 takes the To recipients and slot 2 the Bcc ones; slot 1 stays empty. The same address
  // may stand in both, which the tests use to check that it gives one RCPT TO.
  TypeDestinatairesEMail d;
  for (const QString& a : directs) d[0].push_back(TypeNomEtAdresseEMail{QString(), a});
  for (const QString& a : caches) d[2].push_back(TypeNomEtAdresseEMail{QString(), a});
  // The To header names the first direct recipient only, and the Bcc ones appear nowhere in the
  // text, so they can reach a server through the envelope alone. The body opens with a dot to
  // exercise the doubling of leading dots. value(0) gives an empty string when there is no direct
  // recipient.
  const QString donnees = u"From: <"_qs + expediteur + u">\r\nTo: <"_qs + directs.value(0) +
                          u">\r\nSubject: Courrier "_qs + id + u"\r\nMessage-ID: <"_qs + id +
                          u"@lycee.fr>\r\n\r\n.Ligne en point\r\nFin\r\n"_qs;
  return CreerCourrierSmtp(id, TypeNomEtAdresseEMail{QString(), expediteur}, d, u"Courrier "_qs + id, false, donnees,
                           QString());
}

enum class Chiffrement { Aucun, StartTls, Implicite };
enum class Auth { Aucune, MotDePasse, OAuth };

// Copies of what the callback and the client held, because both are gone when Converser returns.
struct Resultat {
  QStringList bilans;
  QStringList erreurs;
  QStringList erreursCourriers;
  QStringList traces;
  // Filled once EnvoyerTout has returned; after an exception it keeps its initial value, so look
  // at the exception field first.
  TypeConfigSmtp config;
  bool ancienneVersion = false;
  QString exception;
  // Writes of the client ("-> n octets émis").
  int ecritures = 0;

  // Compares beginnings, for traces whose end varies from run to run, such as the negotiated TLS
  // version after "TLS 1.".
  bool Trace(const QString& debut) const {
    for (const QString& t : traces)
      if (t.startsWith(debut)) return true;
    return false;
  }
};

class ClientSmtp : public testing::Test {
 protected:
  // Puts the test root, without its key, in the ROOT store before each test. The client checks the
  // servers' chains, and the successful TLS conversations need a root they can end at.
  void SetUp() override { OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString()); }

  // The intermediate travels with the server's certificate: the store holds the root alone, so the
  // client needs the server to send the link between the two.
  IPtr<ICertificat> CertificatServeur() const { return pki_.serveur.AvecCle({&pki_.intermediaire}); }

  // The server's chain and key as aiosmtpd reads them, in dossier.
  void EcrireCertificatAiosmtpd(const QString& dossier, QString& certificat, QString& cle) const {
    QDir().mkpath(dossier);
    certificat = dossier + u"/serveur.pem"_qs;
    cle = dossier + u"/cle.pem"_qs;
    // The server's own certificate comes first and its issuer after it, the order in which
    // Python's ssl module expects a chain file.
    test::EcrirePem(certificat, [this](BIO* b) {
      PEM_write_bio_X509(b, pki_.serveur.X());
      PEM_write_bio_X509(b, pki_.intermediaire.X());
    });
    // No cipher and no passphrase: the key is written unencrypted, so the Python process can load
    // it without asking for anything.
    test::EcrirePem(cle, [this](BIO* b) {
      PEM_write_bio_PrivateKey(b, pki_.serveur.Cle(), nullptr, nullptr, 0, nullptr, nullptr);
    });
  }

  static TypeConfigSmtp Config(uint16_t port, Chiffrement chiffrement, Auth auth) {
    TypeConfigSmtp c = ConfigSmtpParDefaut();
    // Must be a name the test certificate carries, as the client compares the two; the
    // conversation with a certificate for autre.exemple shows the refusal.
    c.NomServeur = u"localhost"_qs;
    c.PortTcpServeur = port;
    c.Confirmes = true;
    // Two flags code three choices: Aucun sets the first, Implicite the second, and StartTls is
    // the case where both are false.
    c.SansChiffrement = chiffrement == Chiffrement::Aucun;
    c.TLSImplicite = chiffrement == Chiffrement::Implicite;
    // In milliseconds. It is long enough for a slow machine; the tests about silence lower it to
    // 300.
    c.TimeOut = 5000;
    c.AvecAuthentification = auth != Auth::Aucune;
    // The name and password are set even with Auth::Aucune, so a conversation without
    // authentication also shows that filled credentials do not by themselves bring an AUTH
    // command.
    c.Identifiant = TypeLoginChiffre::Create(u"jean"_qs);
    c.MotDePasse = TypeMotDePasseChiffre::Create(u"s3cret"_qs);
    // AvecAuthentification is already true here, as OAuth differs from Aucune. The access token is
    // given ready-made, and its value is one of those searched for in the traces.
    if (auth == Auth::OAuth) {
      c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
      c.ConfigOAuth.IdClient = TypeLoginChiffre::Create(u"client"_qs);
      c.ConfigOAuth.PointTermJeton = u"https://jetons.exemple/token"_qs;
      c.ConfigOAuth.PointTermAutorisation = u"https://jetons.exemple/authorize"_qs;
      c.ConfigOAuth.Etendue = u"smtp"_qs;
      c.ConfigOAuth.AvecJetons = true;
      c.ConfigOAuth.JetonAcces = TypeMotDePasseChiffre::Create(u"jeton-acces"_qs);
    }
    return c;
  }

  // The batch sent, or a probe (decouverte, no mail).
  static Resultat Converser(const TypeConfigSmtp& config, TypeCourriersSmtp courriers, bool decouverte = false,
                            const std::function<void(TClientSmtp&, const QString&)>& surTrace = nullptr) {
    Resultat r;
    // Declared outside the try block so that it outlives the client and its lists can still be
    // read when the construction or the sending raises.
    const IPtr<TRappelSmtpEssai> rappel(Creer<TRappelSmtpEssai>());
    try {
      // optional allows either constructor to be picked at run time while the client keeps one
      // scope: it is destroyed at the end of the try block, before the callback's lists are
      // copied.
      std::optional<TClientSmtp> client;
      if (decouverte)
        client.emplace(config, rappel.get(), true);
      else
        client.emplace(config, rappel.get(), std::move(courriers));
      // The hook can only be set now, as it needs the client. Traces made during the construction
      // are stored but do not reach it.
      if (surTrace) rappel->surTrace = [&](const QString& t) { surTrace(*client, t); };
      client->EnvoyerTout();
      // Read after the conversation, because a probe writes what it learned into the client's
      // settings and not into the caller's.
      r.config = client->ConfigSmtp();
      r.ancienneVersion = client->AncienneVersionTlsNegociee();
    } catch (const Exception& e) {
      // Holds what the constructor or EnvoyerTout lets out. Failures of the exchange arrive
      // through TraiterErreur instead, which is why the tests expect this string to be empty even
      // for a refused conversation.
      r.exception = e.Message();
    }
    EXPECT_EQ(rappel->demandesCourriers, 0);
    r.bilans = rappel->bilans;
    r.erreurs = rappel->erreurs;
    r.erreursCourriers = rappel->erreursCourriers;
    r.traces = rappel->traces;
    // "-> " marks a write to the connection, while commands are traced with ">> ". Several
    // pipelined commands give several ">> " traces and one "-> ", and that difference is what the
    // pipelining test measures.
    for (const QString& t : r.traces) r.ecritures += t.startsWith(u"-> "_qs) ? 1 : 0;
    return r;
  }

  test::TRacinesTemporaires racines_;
  test::TPkiEssai pki_;
};

// The commands a server saw, AUTH's credentials cut off.
QStringList Vues(const QList<QByteArray>& commandes) {
  QStringList vues;
  for (const QByteArray& c : commandes) {
    const QString texte = QString::fromUtf8(c);
    // Keeps the first two words, the verb and the mechanism, so expected lists need no encoded
    // credentials. The lines answering AUTH LOGIN's 334 replies do not begin with AUTH and stay
    // whole.
    vues << (texte.startsWith(u"AUTH "_qs) ? texte.section(u' ', 0, 1) : texte);
  }
  return vues;
}

TEST_F(ClientSmtp, ConversationsAvecLeServeurScripte) {
  // refus gives the server's reply for a command that begins with the key, in place of its usual
  // one. commandes is the full ordered list the server must have seen, so a command too many fails
  // as surely as a missing one.
  struct Cas {
    const char* nom;
    Chiffrement chiffrement;
    Auth auth;
    QList<QByteArray> annonce;
    QList<QByteArray> capacites;
    QMap<QByteArray, QByteArray> refus;
    QStringList commandes;
    QStringList bilans;
    QString erreur;  // the beginning of the only conversation error
  };
  const QList<QByteArray> annonce = {"220 essai ESMTP pret"};
  const QStringList envoi1 = {u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<a@x.fr>"_qs, u"DATA"_qs};
  // The rows differ in how a failure ends. A refused reply (535 to AUTH, 554 to EHLO or as
  // greeting) still leads to QUIT. When the client itself declines to go on (no common mechanism,
  // no STARTTLS, clear data before TLS), the list stops without QUIT. In the row with clear data,
  // one STARTTLS reply carries a second line, and neither a second EHLO nor AUTH may follow.
  const Cas cas[] = {
      {"clair sans ESMTP : EHLO quand même",
       Chiffrement::Aucun,
       Auth::Aucune,
       {"220 essai pret"},
       {},
       {},
       QStringList{u"EHLO"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"EHLO inconnu : HELO",
       Chiffrement::Aucun,
       Auth::Aucune,
       {"220 essai pret"},
       {},
       {{"EHLO", "502 5.5.1 Commande inconnue"}},
       QStringList{u"EHLO"_qs, u"HELO"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"STARTTLS sans ESMTP dans l'annonce ni authentification",
       Chiffrement::StartTls,
       Auth::Aucune,
       {"220 essai pret"},
       {"STARTTLS"},
       {},
       QStringList{u"EHLO"_qs, u"STARTTLS"_qs, u"EHLO"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"pré-annonce d'un proxy ignorée, annonce en plusieurs lignes",
       Chiffrement::Aucun,
       Auth::Aucune,
       {"220 Proxy SMTP pret", "220-essai", "220 pret"},
       {},
       {},
       QStringList{u"EHLO"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"STARTTLS puis PLAIN",
       Chiffrement::StartTls,
       Auth::MotDePasse,
       annonce,
       {"STARTTLS", "AUTH LOGIN PLAIN"},
       {},
       QStringList{u"EHLO"_qs, u"STARTTLS"_qs, u"EHLO"_qs, u"AUTH PLAIN"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"TLS implicite, LOGIN à l'ancienne (AUTH=)",
       Chiffrement::Implicite,
       Auth::MotDePasse,
       annonce,
       {"AUTH=LOGIN"},
       {},
       QStringList{u"EHLO"_qs, u"AUTH LOGIN"_qs, u"amVhbg=="_qs, u"czNjcmV0"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"sans AUTH annoncé : PLAIN quand même",
       Chiffrement::Implicite,
       Auth::MotDePasse,
       annonce,
       {"PIPELINING"},
       {},
       QStringList{u"EHLO"_qs, u"AUTH PLAIN"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"OAuth sans mécanisme commun : fermé sans QUIT",
       Chiffrement::Implicite,
       Auth::OAuth,
       annonce,
       {"AUTH PLAIN LOGIN"},
       {},
       {u"EHLO"_qs},
       {u"echec 1"_qs},
       u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie."_qs},
      {"OAUTHBEARER préféré à XOAUTH2",
       Chiffrement::Implicite,
       Auth::OAuth,
       annonce,
       {"AUTH XOAUTH2 OAUTHBEARER"},
       {},
       QStringList{u"EHLO"_qs, u"AUTH OAUTHBEARER"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"STARTTLS non annoncé : ni STARTTLS ni AUTH",
       Chiffrement::StartTls,
       Auth::MotDePasse,
       annonce,
       {"AUTH PLAIN"},
       {},
       {u"EHLO"_qs},
       {u"echec 1"_qs},
       u"Le serveur SMTP ne propose pas STARTTLS"_qs},
      {"sans chiffrement choisi : PLAIN en clair permis",
       Chiffrement::Aucun,
       Auth::MotDePasse,
       annonce,
       {"AUTH PLAIN"},
       {},
       QStringList{u"EHLO"_qs, u"AUTH PLAIN"_qs} + envoi1 + QStringList{u"QUIT"_qs},
       {u"succes 1"_qs},
       {}},
      {"données en clair après le oui à STARTTLS",
       Chiffrement::StartTls,
       Auth::MotDePasse,
       annonce,
       {"STARTTLS", "AUTH PLAIN"},
       {{"STARTTLS", "220 Pret\r\n250 Injecte"}},
       {u"EHLO"_qs, u"STARTTLS"_qs},
       {u"echec 1"_qs},
       u"Le serveur SMTP a envoyé des données en clair avant la négociation TLS"_qs},
      {"authentification refusée : courrier en échec, QUIT quand même",
       Chiffrement::Implicite,
       Auth::MotDePasse,
       annonce,
       {"AUTH PLAIN"},
       {{"AUTH", "535 5.7.8 Refus"}},
       {u"EHLO"_qs, u"AUTH PLAIN"_qs, u"QUIT"_qs},
       {u"echec 1"_qs},
       u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n535 5.7.8 Refus"_qs},
      {"EHLO refusé",
       Chiffrement::Aucun,
       Auth::Aucune,
       annonce,
       {},
       {{"EHLO", "554 Non"}},
       {u"EHLO"_qs, u"QUIT"_qs},
       {u"echec 1"_qs},
       u"Echec de l'échange"_qs},
      {"annonce refusée",
       Chiffrement::Aucun,
       Auth::Aucune,
       {"554 Pas de service"},
       {},
       {},
       {u"QUIT"_qs},
       {u"echec 1"_qs},
       u"Echec de l'échange"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new server for each row, so commands and replies do not mix. Its script is filled before
    // Converser connects.
    test::TServeurSmtpScripteEssai serveur;
    serveur.script.annonce = c.annonce;
    serveur.script.capacites = c.capacites;
    serveur.script.refus = c.refus;
    serveur.script.tlsImplicite = c.chiffrement == Chiffrement::Implicite;
    // Given as a function, so the certificate is built when the server asks for it. Rows in clear
    // set it too, which costs them nothing.
    serveur.script.certificat = [this] { return CertificatServeur(); };
    const Resultat r = Converser(Config(serveur.Port(), c.chiffrement, c.auth), {Courrier(u"1"_qs, {u"a@x.fr"_qs})});
    EXPECT_EQ(r.exception, QString());
    EXPECT_EQ(r.bilans, c.bilans) << r.traces.join(u'\n').toStdString() << r.erreurs.join(u'\n').toStdString();
    if (c.erreur.isEmpty()) {
      EXPECT_EQ(r.erreurs, QStringList());
    } else {
      // ASSERT and not EXPECT: the next line reads element 0, which must exist.
      ASSERT_EQ(r.erreurs.size(), 1) << r.erreurs.join(u'\n').toStdString();
      EXPECT_TRUE(r.erreurs[0].startsWith(c.erreur)) << r.erreurs[0].toStdString();
    }
    QStringList vues = Vues(serveur.Commandes());
    for (QString& v : vues)
      if (v.startsWith(u"EHLO "_qs) || v.startsWith(u"HELO "_qs)) {
        // The name depends on the machine, so it is checked here and then cut off: mid(5) skips
        // "EHLO " or "HELO ", and truncate(4) leaves the bare verb for the comparison with the
        // row.
        EXPECT_EQ(v.mid(5), NomDnsCompletPoste().toLower());
        v.truncate(4);
      }
    EXPECT_EQ(vues, c.commandes);
    // No credential, token or its Base64 in any trace.
    for (const QString& t : r.traces)
      for (const char16_t* secret : {u"s3cret", u"czNjcmV0", u"jeton-acces", u"AGjfHA5XotBzupP8"})
        EXPECT_FALSE(t.contains(QString::fromUtf16(secret))) << t.toStdString();
  }

  // A certificate for another name: nothing is said to that server.
  for (const Chiffrement chiffrement : {Chiffrement::Implicite, Chiffrement::StartTls}) {
    test::TServeurSmtpScripteEssai serveur;
    serveur.script.capacites = {"STARTTLS", "AUTH PLAIN"};
    serveur.script.tlsImplicite = chiffrement == Chiffrement::Implicite;
    // Issued by the same intermediate and for server use, so the chain itself holds and the name
    // is the one thing that can make the client refuse.
    const test::TCertificatEssai autre = test::Emettre(
        test::Options().Cn(u"autre.exemple"_qs).Dns({u"autre.exemple"_qs}).Eku("serverAuth"), &pki_.intermediaire);
    serveur.script.certificat = [&] { return autre.AvecCle({&pki_.intermediaire}); };
    const Resultat r =
        Converser(Config(serveur.Port(), chiffrement, Auth::MotDePasse), {Courrier(u"1"_qs, {u"a@x.fr"_qs})});
    EXPECT_EQ(r.bilans, QStringList{u"echec 1"_qs});
    ASSERT_EQ(r.erreurs.size(), 1);
    EXPECT_TRUE(r.erreurs[0].contains(u"Le nom du serveur ne correspond pas à son certificat"_qs))
        << r.erreurs[0].toStdString();
    QStringList vues = Vues(serveur.Commandes());
    if (!vues.isEmpty()) vues[0].truncate(4);
    // With implicit TLS the handshake comes first, so the server sees no command. With STARTTLS
    // the first EHLO and STARTTLS have already gone in clear; what counts is that no AUTH follows.
    EXPECT_EQ(vues, chiffrement == Chiffrement::Implicite ? QStringList() : (QStringList{u"EHLO"_qs, u"STARTTLS"_qs}));
  }
}

TEST_F(ClientSmtp, PipeliningRefusEtTransparence) {
  for (const bool pipelining : {false, true}) {
    SCOPED_TRACE(pipelining);
    test::TServeurSmtpScripteEssai serveur;
    // Without pipelining the server still advertises a capability, so both runs read an EHLO reply
    // of the same shape and differ in the keyword alone.
    serveur.script.capacites = {pipelining ? "PIPELINING" : "8BITMIME"};
    serveur.script.refus["RCPT TO:<INCONNU@"] = "550 5.1.1 Inconnu";
    TypeConfigSmtp config = Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune);
    // The same address in To and Bcc is one RCPT TO; the second mail's recipient is refused.
    const Resultat r = Converser(config, {Courrier(u"1"_qs, {u"b@x.fr"_qs, u"c@x.fr"_qs}, {u"b@x.fr"_qs}),
                                          Courrier(u"2"_qs, {u"inconnu@x.fr"_qs}), Courrier(u"3"_qs, {u"d@x.fr"_qs})});
    EXPECT_EQ(r.bilans, (QStringList{u"succes 1"_qs, u"echec 2"_qs, u"succes 3"_qs}));
    // A refused recipient concerns one mail: it shows among the mails' errors, and the
    // conversation itself reports nothing.
    EXPECT_EQ(r.erreurs, QStringList());
    ASSERT_EQ(r.erreursCourriers.size(), 1);
    EXPECT_TRUE(r.erreursCourriers[0].endsWith(u"550 5.1.1 Inconnu\r\n"_qs));
    QStringList vues = Vues(serveur.Commandes());
    // Drops the EHLO line, whose machine name varies.
    vues.removeFirst();
    // The same list holds for both runs: pipelining changes how commands are grouped in writes,
    // not their order. DATA is missing for the refused mail, and RSET clears its envelope before
    // the third one begins.
    EXPECT_EQ(vues,
              (QStringList{u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<b@x.fr>"_qs, u"RCPT TO:<c@x.fr>"_qs,
                           u"DATA"_qs, u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<inconnu@x.fr>"_qs, u"RSET"_qs,
                           u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<d@x.fr>"_qs, u"DATA"_qs, u"QUIT"_qs}));
    // EHLO, QUIT, RSET, DATA and each content alone; each envelope in one
    // write with PIPELINING, a write per command without.
    EXPECT_EQ(r.ecritures, pipelining ? 10 : 14);
    // The content goes whole, its leading dot doubled, ended by the lone dot.
    ASSERT_EQ(serveur.Contenus().size(), 2);
    EXPECT_TRUE(serveur.Contenus()[0].endsWith("\r\n\r\n..Ligne en point\r\nFin\r\n.\r\n"));
  }

  // A lone LF ends a line on the wire as CR LF does: what follows a lone dot
  // stays content for a server that ends DATA there too.
  test::TServeurSmtpScripteEssai serveur;
  TypeCourrierSmtp courrier = Courrier(u"1"_qs, {u"a@x.fr"_qs});
  // Replaces the prepared text with one whose lines end in LF alone. The dot on its own line must
  // leave as two dots; otherwise a server that accepts LF would end the content there and run the
  // next line as a command.
  courrier.Donnees = u"Subject: s\r\n\r\na\n.\nMAIL FROM:<x@y.fr>\n"_qs;
  const Resultat r = Converser(Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune), {courrier});
  EXPECT_EQ(r.bilans, QStringList{u"succes 1"_qs});
  EXPECT_EQ(serveur.Contenus(), QList<QByteArray>{"Subject: s\r\n\r\na\r\n..\r\nMAIL FROM:<x@y.fr>\r\n.\r\n"});
  // The same line looked for among the commands: it must have stayed inside the content.
  EXPECT_EQ(serveur.Commandes().count("MAIL FROM:<x@y.fr>"), 0);
}

TEST_F(ClientSmtp, DelaisLignesSansFinEtInterruption) {
  // script changes the server's behaviour for the row; an empty commandes means that the failure
  // comes before the client has said anything.
  struct Cas {
    const char* nom;
    std::function<void(test::TScriptSmtpEssai&)> script;
    QString erreur;
    QStringList commandes;
  };
  // Each row must end on its own limit: the time-out, the length of a line or the size of a reply.
  // The last two rows use the same endless reply to EHLO: sent at full speed it reaches the size
  // limit, slowed down it reaches the time-out first.
  const Cas cas[] = {
      {"silence dès l'annonce",
       [](test::TScriptSmtpEssai& s) { s.silenceDesLeDebut = true; },
       u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs,
       {}},
      {"silence après DATA",
       [](test::TScriptSmtpEssai& s) { s.silenceApres = "DATA"; },
       u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs,
       {u"EHLO"_qs, u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<a@x.fr>"_qs, u"DATA"_qs}},
      {"ligne sans fin",
       [](test::TScriptSmtpEssai& s) { s.ligneSansFin = true; },
       u"Le serveur SMTP a envoyé une ligne de plus de 4096 octets."_qs,
       {}},
      // The time-out covers the whole reply: its first line does not stop it.
      {"début de réponse puis silence",
       [](test::TScriptSmtpEssai& s) { s.refus["DATA"] = "354-Envoyez"; },
       u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs,
       {u"EHLO"_qs, u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<a@x.fr>"_qs, u"DATA"_qs}},
      {"réponse au goutte-à-goutte",
       [](test::TScriptSmtpEssai& s) {
         s.reponseSansFinApres = "EHLO";
         s.octetParOctet = true;
         // Pauses of 20 ms against a time-out of 300: something keeps arriving well before each
         // wait could expire, so a timer restarted at every read would not fire. About fifteen
         // pauses fit in the time-out, far from the limit of 500 lines.
         s.pauseSansFinMs = 20;
       },
       u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs,
       {u"EHLO"_qs}},
      {"réponse sans fin",
       [](test::TScriptSmtpEssai& s) { s.reponseSansFinApres = "EHLO"; },
       u"Le serveur SMTP a envoyé une réponse de plus de 500 lignes ou de plus de 65536 octets."_qs,
       {u"EHLO"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TServeurSmtpScripteEssai serveur;
    c.script(serveur.script);
    TypeConfigSmtp config = Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune);
    // Short, so that the rows that wait for it stay quick. The bound of 5 seconds below is loose
    // on purpose: it tells an ended wait from one that hangs.
    config.TimeOut = 300;
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r = Converser(config, {Courrier(u"1"_qs, {u"a@x.fr"_qs}), Courrier(u"2"_qs, {u"b@x.fr"_qs})});
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
    // One error for the whole conversation although two mails were waiting; both are then reported
    // failed, including the second, whose envelope was not begun.
    EXPECT_EQ(r.erreurs, QStringList{c.erreur});
    EXPECT_EQ(r.bilans, (QStringList{u"echec 1"_qs, u"echec 2"_qs}));
    QStringList vues = Vues(serveur.Commandes());
    if (!vues.isEmpty()) vues[0].truncate(4);
    EXPECT_EQ(vues, c.commandes);
  }

  // No server: the connection's error, each mail failed.
  {
    // Listening fills in a port number, and closing the socket at once leaves that port with
    // nobody behind it, so the connection is refused.
    uint16_t port = 0;
    ::close(test::EcouterBoucleLocaleEssai(port));
    const Resultat r = Converser(Config(port, Chiffrement::Aucun, Auth::Aucune), {Courrier(u"1"_qs, {u"a@x.fr"_qs})});
    EXPECT_EQ(r.exception, QString());
    ASSERT_EQ(r.erreurs.size(), 1);
    EXPECT_TRUE(r.erreurs[0].startsWith(u"Erreur de connexion"_qs)) << r.erreurs[0].toStdString();
    EXPECT_EQ(r.bilans, QStringList{u"echec 1"_qs});
  }

  // Silence after QUIT: the client closes the connection itself a second
  // later, the mails sent and no error reported.
  {
    test::TServeurSmtpScripteEssai serveur;
    serveur.script.silenceApres = "QUIT";
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r =
        Converser(Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune), {Courrier(u"1"_qs, {u"a@x.fr"_qs})});
    // The bound is below the configured time-out of 5000 ms, so passing shows that the wait after
    // QUIT is a shorter one of its own.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(4));
    EXPECT_EQ(r.bilans, QStringList{u"succes 1"_qs});
    EXPECT_EQ(r.erreurs, QStringList());
    // The expired wait is left in the traces only: with the mail already accepted, it must not
    // appear as an error.
    EXPECT_TRUE(r.traces.contains(u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs));
  }

  // An interruption from another thread: the mail in progress fails, the
  // replies awaited are swallowed, DATA is not sent, QUIT still goes.
  test::TServeurSmtpScripteEssai serveur;
  const Resultat r = Converser(Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune),
                               {Courrier(u"1"_qs, {u"a@x.fr"_qs}), Courrier(u"2"_qs, {u"b@x.fr"_qs})}, false,
                               [](TClientSmtp& client, const QString& trace) {
                                 // The other thread is joined before the hook returns, so the
                                 // request is in place at a known point, just as MAIL FROM is
                                 // traced. The conversation's thread is blocked meanwhile, so
                                 // DemanderInterruption must return without waiting for the
                                 // conversation to end.
                                 if (trace.startsWith(u">> MAIL FROM"_qs))
                                   std::thread([&client] { client.DemanderInterruption(u"arrêt"_qs); }).join();
                               });
  EXPECT_EQ(r.erreurs, QStringList{u"L'envoi de courriers électroniques a été interrompu (arrêt)"_qs});
  EXPECT_EQ(r.bilans, (QStringList{u"echec 1"_qs, u"echec 2"_qs}));
  QStringList vues = Vues(serveur.Commandes());
  // No check for an empty list is needed: the interruption is asked at MAIL FROM, after EHLO has
  // gone.
  vues[0].truncate(4);
  EXPECT_EQ(vues,
            (QStringList{u"EHLO"_qs, u"MAIL FROM:<secretariat@lycee.fr>"_qs, u"RCPT TO:<a@x.fr>"_qs, u"QUIT"_qs}));
}

TEST_F(ClientSmtp, ConversationsAvecAiosmtpd) {
  // These tests need the real interpreter; without it the test fails here instead of being passed
  // over.
  ASSERT_TRUE(QFile::exists(u"/usr/bin/python3"_qs));
  const QString dossier = QDir::tempPath() + u"/aiosmtpd"_qs;
  QString certificat;
  QString cle;
  EcrireCertificatAiosmtpd(dossier, certificat, cle);

  // The mechanisms left out of the server's offer make the client use the others.
  struct Cas {
    const char* nom;
    Chiffrement chiffrement;
    Auth auth;
    QString sansAuth;
    QString trace;  // the AUTH command's trace, or empty
    bool motDePasseFaux;
  };
  // The trace of AUTH LOGIN has no asterisks because that first line carries no credential; name
  // and password come in the lines after it.
  const Cas cas[] = {
      {"clair", Chiffrement::Aucun, Auth::Aucune, QString(), QString(), false},
      {"STARTTLS, PLAIN", Chiffrement::StartTls, Auth::MotDePasse, QString(), u">> AUTH PLAIN ****<cr><lf>"_qs, false},
      {"STARTTLS, LOGIN", Chiffrement::StartTls, Auth::MotDePasse, u"PLAIN"_qs, u">> AUTH LOGIN<cr><lf>"_qs, false},
      {"TLS implicite, OAUTHBEARER", Chiffrement::Implicite, Auth::OAuth, QString(),
       u">> AUTH OAUTHBEARER ****<cr><lf>"_qs, false},
      {"TLS implicite, XOAUTH2", Chiffrement::Implicite, Auth::OAuth, u"OAUTHBEARER"_qs,
       u">> AUTH XOAUTH2 ****<cr><lf>"_qs, false},
      {"mot de passe refusé", Chiffrement::StartTls, Auth::MotDePasse, QString(), u">> AUTH PLAIN ****<cr><lf>"_qs,
       true},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QStringList options{u"--mode"_qs,
                        c.chiffrement == Chiffrement::Aucun      ? u"clair"_qs
                        : c.chiffrement == Chiffrement::StartTls ? u"starttls"_qs
                                                                 : u"implicite"_qs,
                        u"--refuser"_qs, u"inconnu@x.fr"_qs};
    if (!c.sansAuth.isEmpty()) options << u"--sans-auth"_qs << c.sansAuth;
    // A numbered directory for each server, so the messages read back cannot be those of an
    // earlier row.
    test::TServeurAiosmtpdEssai serveur(dossier + u"/"_qs + QString::number(++numero), certificat, cle, options);
    // Port 0 means that the server did not start; what it wrote as errors is shown to explain why.
    ASSERT_NE(serveur.Port(), 0) << serveur.Erreurs().toStdString();
    TypeConfigSmtp config = Config(serveur.Port(), c.chiffrement, c.auth);
    if (c.motDePasseFaux) config.MotDePasse = TypeMotDePasseChiffre::Create(u"faux"_qs);
    const Resultat r = Converser(config, {Courrier(u"1"_qs, {u"eleve@x.fr"_qs}, {u"parent@x.fr"_qs, u"eleve@x.fr"_qs}),
                                          Courrier(u"2"_qs, {u"inconnu@x.fr"_qs})});
    EXPECT_EQ(r.exception, QString());
    // With the wrong password both mails fail, the first through the authentication. Otherwise the
    // second alone fails, on its recipient.
    EXPECT_EQ(r.bilans, (QStringList{c.motDePasseFaux ? u"echec 1"_qs : u"succes 1"_qs, u"echec 2"_qs}));
    if (!c.trace.isEmpty()) {
      EXPECT_TRUE(r.traces.contains(c.trace)) << r.traces.join(u'\n').toStdString();
    }
    // Compares two booleans, so it checks both ways: the TLS version is traced on an enciphered
    // connection and must be absent on a clear one.
    EXPECT_EQ(r.Trace(u"Info TLS : TLS 1."_qs), c.chiffrement != Chiffrement::Aucun);
    const QList<QJsonObject> messages = serveur.Messages();
    if (c.motDePasseFaux) {
      EXPECT_TRUE(messages.isEmpty());
      // Nothing was received, and the checks that follow read the first message.
      continue;
    }
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject& m = messages[0];
    EXPECT_EQ(m[u"mail_from"_qs].toString(), u"secretariat@lycee.fr"_qs);
    EXPECT_EQ(m[u"rcpt_tos"_qs].toArray(), (QJsonArray{u"eleve@x.fr"_qs, u"parent@x.fr"_qs}));
    EXPECT_EQ(m[u"tls"_qs].toBool(), c.chiffrement != Chiffrement::Aucun);
    EXPECT_EQ(m[u"authentifie"_qs].toBool(), c.auth != Auth::Aucune);
    const QJsonObject lu = m[u"lu"_qs].toObject();
    EXPECT_EQ(lu[u"sujet"_qs].toString(), u"Courrier 1"_qs);
    EXPECT_EQ(lu[u"de"_qs].toString(), u"secretariat@lycee.fr"_qs);
    // The server removes the doubled dot, so the body must be back to a single one. CRs are taken
    // out first, so the comparison does not depend on which line ending the reading side keeps.
    EXPECT_EQ(lu[u"corps"_qs].toString().remove(u'\r'), u".Ligne en point\nFin\n"_qs);
    EXPECT_EQ(lu[u"defauts"_qs].toInt(), 0);
  }

  // SMTPUTF8: on MAIL FROM only, for a sender that needs it.
  test::TServeurAiosmtpdEssai serveur(dossier + u"/utf8"_qs, certificat, cle,
                                      {u"--mode"_qs, u"clair"_qs, u"--smtputf8"_qs});
  ASSERT_NE(serveur.Port(), 0) << serveur.Erreurs().toStdString();
  const Resultat r = Converser(Config(serveur.Port(), Chiffrement::Aucun, Auth::Aucune),
                               {Courrier(u"1"_qs, {u"eleve@x.fr"_qs}, {}, u"secrétariat@lycée.fr"_qs)});
  EXPECT_EQ(r.bilans, QStringList{u"succes 1"_qs});
  EXPECT_TRUE(r.traces.contains(u">> MAIL FROM:<secrétariat@lycée.fr> SMTPUTF8<cr><lf>"_qs));
  const QList<QJsonObject> messages = serveur.Messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0][u"mail_from"_qs].toString(), u"secrétariat@lycée.fr"_qs);
  EXPECT_TRUE(messages[0][u"smtp_utf8"_qs].toBool());
  // RCPT TO carries no parameter.
  QJsonArray sansParametre;
  // append nests the empty array, which gives [[]]: one recipient, with an empty list of
  // parameters.
  sansParametre.append(QJsonArray());
  EXPECT_EQ(messages[0][u"rcpt_options"_qs].toArray(), sansParametre);
}

// Under TLS each record's clear bytes reach the reply reader as an array of
// their own. aiosmtpd writes a reply line a record; here also a byte a
// record, with the AUTH capability as the EHLO reply's last line: the
// mechanism named at that line's end is the one chosen.
TEST_F(ClientSmtp, ReponsesSousTlsLigneOuOctetParEnregistrement) {
  ASSERT_TRUE(QFile::exists(u"/usr/bin/python3"_qs));
  const QString dossier = QDir::tempPath() + u"/aiosmtpd-enregistrements"_qs;
  QString certificat;
  QString cle;
  EcrireCertificatAiosmtpd(dossier, certificat, cle);
  struct Cas {
    Auth auth;
    QStringList sansAuth;
    QString capacite;  // the EHLO reply's last line
    QString trace;     // the AUTH command's trace
  };
  // The mechanism expected is the last word of the capability line. If the end of that line were
  // lost between two records, the first row would choose LOGIN and the second would find no
  // mechanism for its token.
  const Cas cas[] = {
      {Auth::MotDePasse,
       {u"OAUTHBEARER"_qs, u"XOAUTH2"_qs},
       u"<< 250 AUTH LOGIN PLAIN<cr><lf>"_qs,
       u">> AUTH PLAIN ****<cr><lf>"_qs},
      {Auth::OAuth,
       {u"OAUTHBEARER"_qs, u"PLAIN"_qs},
       u"<< 250 AUTH LOGIN XOAUTH2<cr><lf>"_qs,
       u">> AUTH XOAUTH2 ****<cr><lf>"_qs},
  };
  int numero = 0;
  // Two encryptions, two record sizes and two mechanisms make eight conversations, each with its
  // own server and directory.
  for (const Chiffrement chiffrement : {Chiffrement::Implicite, Chiffrement::StartTls})
    for (const bool octetParEnregistrement : {false, true})
      for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << (chiffrement == Chiffrement::Implicite ? "TLS implicite" : "STARTTLS")
                                        << (octetParEnregistrement ? ", un octet" : ", une ligne")
                                        << " par enregistrement, " << c.trace.toStdString());
        QStringList options{u"--mode"_qs, chiffrement == Chiffrement::Implicite ? u"implicite"_qs : u"starttls"_qs,
                            u"--auth-en-dernier"_qs};
        if (octetParEnregistrement) options << u"--octet-par-ecriture"_qs;
        // Each mechanism to remove takes its own --sans-auth option; the option is repeated, not
        // given a list.
        for (const QString& m : c.sansAuth) options << u"--sans-auth"_qs << m;
        test::TServeurAiosmtpdEssai serveur(dossier + u"/"_qs + QString::number(++numero), certificat, cle, options);
        ASSERT_NE(serveur.Port(), 0) << serveur.Erreurs().toStdString();
        const Resultat r =
            Converser(Config(serveur.Port(), chiffrement, c.auth), {Courrier(u"1"_qs, {u"eleve@x.fr"_qs})});
        EXPECT_EQ(r.erreurs, QStringList());
        EXPECT_EQ(r.bilans, QStringList{u"succes 1"_qs});
        // The space after 250 marks the last line of a reply, so this also confirms that the AUTH
        // capability was the one that ended it.
        EXPECT_TRUE(r.traces.contains(c.capacite)) << r.traces.join(u'\n').toStdString();
        EXPECT_TRUE(r.traces.contains(c.trace)) << r.traces.join(u'\n').toStdString();
        const QList<QJsonObject> messages = serveur.Messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0][u"authentifie"_qs].toBool());
        EXPECT_EQ(messages[0][u"lu"_qs].toObject()[u"sujet"_qs].toString(), u"Courrier 1"_qs);
      }
}

// The server's reply to QUIT and its TLS close read at once: the client
// ends the session then instead of at the end of the wait after QUIT, and
// the trace of the mail sent holds no time-out.
TEST_F(ClientSmtp, ReponseAQuitEtFinTlsLuesEnsemble) {
  ASSERT_TRUE(QFile::exists(u"/usr/bin/python3"_qs));
  const QString dossier = QDir::tempPath() + u"/aiosmtpd-fin-tls"_qs;
  QString certificat;
  QString cle;
  EcrireCertificatAiosmtpd(dossier, certificat, cle);
  struct Cas {
    const char* nom;
    Chiffrement chiffrement;
    QString mode;
  };
  const Cas cas[] = {
      {"STARTTLS", Chiffrement::StartTls, u"starttls"_qs},
      {"TLS implicite", Chiffrement::Implicite, u"implicite"_qs},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TServeurAiosmtpdEssai serveur(dossier + u"/"_qs + QString::number(++numero), certificat, cle,
                                        {u"--mode"_qs, c.mode, u"--fin-tls-groupee"_qs});
    ASSERT_NE(serveur.Port(), 0) << serveur.Erreurs().toStdString();
    // Set when the QUIT trace comes. Without that trace it keeps the clock's epoch, the elapsed
    // time comes out as the clock's whole reading, and the comparison below fails as it should.
    std::chrono::steady_clock::time_point quit;
    const Resultat r =
        Converser(Config(serveur.Port(), c.chiffrement, Auth::Aucune), {Courrier(u"1"_qs, {u"eleve@x.fr"_qs})}, false,
                  [&quit](TClientSmtp&, const QString& trace) {
                    if (trace.startsWith(u">> QUIT"_qs)) quit = std::chrono::steady_clock::now();
                  });
    const auto apresQuit = std::chrono::steady_clock::now() - quit;
    EXPECT_EQ(r.erreurs, QStringList());
    EXPECT_EQ(r.bilans, QStringList{u"succes 1"_qs});
    EXPECT_FALSE(r.traces.contains(SDelaiAttenteSmtpDepasse.Charger())) << r.traces.join(u'\n').toStdString();
    // Half of the wait after QUIT: a client that sat through the whole wait would exceed it, while
    // a slow machine still has some margin.
    EXPECT_LT(apresQuit, std::chrono::milliseconds(kAttenteApresQuitMs / 2));
    // One read after QUIT: the reply and the close came together.
    const qsizetype indiceQuit = r.traces.indexOf(u">> QUIT<cr><lf>"_qs);
    // indexOf gives -1 when the trace is missing, and the count below would then not start at
    // QUIT.
    ASSERT_GE(indiceQuit, 0);
    qsizetype lectures = 0;
    // "<- " marks a read from the connection, and "<< " the reply lines taken out of it, which are
    // not counted. Two reads would mean that reply and close came apart, and the case this test is
    // for would not have taken place.
    for (const QString& t : r.traces.mid(indiceQuit)) lectures += t.startsWith(u"<- "_qs) ? 1 : 0;
    EXPECT_EQ(lectures, 1) << r.traces.join(u'\n').toStdString();
  }
}

TEST_F(ClientSmtp, InterrogationDuServeur) {
  // The port chooses the encryption to try.
  struct CasPort {
    uint16_t port;
    bool sansChiffrement;
    bool tlsImplicite;
    bool tlsImpliciteAppris;
  };
  // For 465 and 587 the flags start out wrong, so the port must correct them: 465 gives implicit
  // TLS, 587 gives STARTTLS with both flags false. 2525 settles nothing, and the choice of no
  // encryption stays.
  const CasPort ports[] = {{465, true, false, true}, {587, true, true, false}, {2525, true, false, false}};
  for (const CasPort& c : ports) {
    TypeConfigSmtp config = ConfigSmtpParDefaut();
    config.NomServeur = u"localhost"_qs;
    config.PortTcpServeur = c.port;
    config.SansChiffrement = c.sansChiffrement;
    config.TLSImplicite = c.tlsImplicite;
    const IPtr<TRappelSmtpEssai> rappel(Creer<TRappelSmtpEssai>());
    // The settings are read back without calling EnvoyerTout: the port is taken into account as
    // early as the construction of a probe.
    TClientSmtp client(config, rappel.get(), true);
    EXPECT_EQ(client.ConfigSmtp().TLSImplicite, c.tlsImpliciteAppris) << c.port;
    EXPECT_EQ(client.ConfigSmtp().SansChiffrement, c.port == 2525) << c.port;
  }
  // Outside a probe, incomplete settings raise.
  const IPtr<TRappelSmtpEssai> rappel(Creer<TRappelSmtpEssai>());
  TypeConfigSmtp incomplete = ConfigSmtpParDefaut();
  // The same constructor with false in place of true: the default settings, untouched, must then
  // raise before any conversation.
  EXPECT_THROW(TClientSmtp(incomplete, rappel.get(), false), Exception);

  // protocoles limits the TLS versions the server accepts; 0 leaves its default. The last three
  // fields are what the probe must report.
  struct Cas {
    const char* nom;
    QList<QByteArray> capacites;
    uint32_t protocoles;
    bool avecAuthentification;
    TypeGenreAuthentificationSmtp genre;
    bool ancienneVersion;
  };
  // With LOGIN and XOAUTH2 both offered, the password kind stays, since the server can serve it.
  // XOAUTH2 alone moves the settings to OAuth.
  const Cas cas[] = {
      {"XOAUTH2 seul", {"AUTH XOAUTH2"}, 0, true, TypeGenreAuthentificationSmtp::gasOAuth, false},
      {"LOGIN et XOAUTH2",
       {"AUTH XOAUTH2 LOGIN"},
       0,
       true,
       TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
       false},
      {"sans AUTH", {"PIPELINING"}, 0, false, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, false},
      {"TLS 1.1 seulement",
       {"AUTH PLAIN"},
       SP_PROT_TLS1_1_SERVER,
       true,
       TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TServeurSmtpScripteEssai serveur;
    serveur.script.capacites = c.capacites;
    serveur.script.tlsImplicite = true;
    serveur.script.protocolesTls = c.protocoles;
    serveur.script.certificat = [this] { return CertificatServeur(); };
    // Authentication starts switched off, so the rows that expect it on show that the probe turned
    // it on from the server's reply.
    TypeConfigSmtp config = Config(serveur.Port(), Chiffrement::Implicite, Auth::Aucune);
    // No mail goes with a probe; true selects the other constructor, and the empty batch is not
    // used.
    const Resultat r = Converser(config, {}, true);
    EXPECT_EQ(r.exception, QString());
    EXPECT_EQ(r.erreurs, QStringList());
    EXPECT_EQ(r.config.AvecAuthentification, c.avecAuthentification);
    EXPECT_EQ(r.config.GenreAuthentification, c.genre);
    EXPECT_EQ(r.ancienneVersion, c.ancienneVersion);
    // Old versions are never stored silently: the caller asks.
    EXPECT_FALSE(r.config.AccepterAnciennesVersionsTLS);
    QStringList vues = Vues(serveur.Commandes());
    if (!vues.isEmpty()) vues[0].truncate(4);
    // The capabilities in the EHLO reply are enough: even where the server offers AUTH, the probe
    // sends no credential and no envelope, and leaves with QUIT.
    EXPECT_EQ(vues, (QStringList{u"EHLO"_qs, u"QUIT"_qs}));
  }
}

}  // namespace
}  // namespace orvane
