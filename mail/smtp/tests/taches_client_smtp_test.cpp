// The steps of a conversation driven line by line as a server answers:
// the greeting and EHLO with their capabilities, pipelined commands, the
// failure of an exchange, a cancelled step that swallows its reply, QUIT.
#include "mail/smtp/taches_client_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

namespace orvane {
namespace {

// The fixture holds the one conversation state that the steps of a test are built on. Steps write
// their results into it (capabilities, apresQuit, the configuration a probe learns), so a test can
// read them there. Assigning a fresh TEtatConversationSmtp also drops the tracer set by SetUp: the
// tests that compare traces therefore never reset the state.
class TachesClientSmtp : public testing::Test {
 protected:
  void SetUp() override {
    etat.tracer = [this](const QString& t) { traces << t; };
  }
  // Gives the lines as the conversation does, each once it has asked
  // whether the steps are over; the failure's text, or empty.
  QString Repondre(TTacheClientSmtp& tache, const QStringList& lignes) {
    try {
      for (const QString& l : lignes)
        if (!tache.GetTerminee()) tache.TraiterMessage(l);
    } catch (const Exception& e) {
      return e.Message();
    }
    // Empty means that no step threw, not that the step is over: lines left after its end are
    // dropped without a word, so callers check GetTerminee() themselves.
    return {};
  }
  TEtatConversationSmtp etat;
  QStringList traces;
};

TEST_F(TachesClientSmtp, AnnonceEtEhlo) {
  // EHLO whatever the greeting says; HELO only after a refusal of EHLO as a
  // command the server does not take; HELO's reply teaches nothing.
  struct Cas {
    const char* nom;
    QStringList annonce;
    QStringList reponses;  // to EHLO, then to HELO when it goes
    QStringList commandes;
    QString echec;  // the beginning of the failure, or empty
  };
  const QString parEhlo = u"EHLO poste.lycee.fr\r\n"_qs;
  const QString parHelo = u"HELO poste.lycee.fr\r\n"_qs;
  // Two lines show the fallback: after "502-" and "502 " the third reply answers HELO, and its
  // PIPELINING must leave the capability unset. With 554 the same two-line shape ends in a failure
  // that quotes both lines, and no HELO goes out.
  const Cas cas[] = {
      {"ESMTP", {u"220 smtp.lycee.fr ESMTP prêt\r\n"_qs}, {u"250 PIPELINING\r\n"_qs}, {parEhlo}, {}},
      {"sans ESMTP", {u"220 smtp.lycee.fr prêt\r\n"_qs}, {u"250 PIPELINING\r\n"_qs}, {parEhlo}, {}},
      // A proxy's greeting first, in any case: the server's comes next.
      {"proxy", {u"220 PROXY pret\r\n"_qs, u"220 smtp ESMTP\r\n"_qs}, {u"250 PIPELINING\r\n"_qs}, {parEhlo}, {}},
      {"plusieurs lignes", {u"220-bienvenue\r\n"_qs, u"220 smtp\r\n"_qs}, {u"250 PIPELINING\r\n"_qs}, {parEhlo}, {}},
      {"EHLO inconnu : HELO",
       {u"220 smtp\r\n"_qs},
       {u"502-Commande\r\n"_qs, u"502 non implementee\r\n"_qs, u"250 PIPELINING\r\n"_qs},
       {parEhlo, parHelo},
       {}},
      {"EHLO refusé autrement",
       {u"220 smtp\r\n"_qs},
       {u"554-Non\r\n"_qs, u"554 Occupe\r\n"_qs},
       {parEhlo},
       u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n554-Non\r\n554 Occupe\r\n"_qs},
      {"HELO refusé aussi",
       {u"220 smtp\r\n"_qs},
       {u"500 Inconnu\r\n"_qs, u"500 Inconnu\r\n"_qs},
       {parEhlo, parHelo},
       u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n500 Inconnu\r\n"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    etat = TEtatConversationSmtp{};
    TListeTachesClientSmtp liste(etat, false);
    liste.Ajouter(std::make_unique<TTacheAnnonceServeur>(etat));
    liste.Ajouter(std::make_unique<TTacheEhlo>(etat, u"poste.lycee.fr"_qs, false));
    // The server speaks first: until the greeting is complete the list has nothing to send,
    // although EHLO is already queued behind it.
    EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty());
    EXPECT_TRUE(Repondre(liste, c.annonce).isEmpty());
    QStringList commandes;
    QString echec;
    for (const QString& reponse : c.reponses) {
      // The list is asked before each reply line, even between two lines of one reply, where it
      // returns an empty text. Only non-empty texts are kept, so a command handed out twice would
      // show up as an extra entry.
      if (const QString commande = liste.GetMessageAEnvoyer(); !commande.isEmpty()) commandes << commande;
      echec = Repondre(liste, {reponse});
      if (!echec.isEmpty()) break;
    }
    EXPECT_EQ(commandes, c.commandes);
    EXPECT_EQ(echec, c.echec);
    // This holds after a failure too: the exception leaves the list finished and silent, not
    // waiting for a further reply.
    EXPECT_TRUE(liste.GetTerminee());
    EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty());
    // The capability is expected just where EHLO itself succeeded, that is, no failure and a
    // single command. In the HELO case two commands went out, so the expected value is false
    // despite the "250 PIPELINING" received.
    EXPECT_EQ(etat.capacites.pipelining, c.echec.isEmpty() && c.commandes.size() == 1);
  }

  // The capabilities of the reply; the step after STARTTLS is skipped without it.
  etat = TEtatConversationSmtp{};
  // With every method accepted on the client's side, the count below depends on the server's line
  // alone: LOGIN and PLAIN give 2.
  etat.methodesAcceptees.set();
  TTacheEhlo ehlo(etat, u"poste"_qs, false);
  EXPECT_TRUE(Repondre(ehlo, {u"250-smtp.lycee.fr\r\n"_qs, u"250-PIPELINING\r\n"_qs, u"250-AUTH LOGIN PLAIN\r\n"_qs,
                              u"250 SMTPUTF8\r\n"_qs})
                  .isEmpty());
  EXPECT_TRUE(ehlo.GetTerminee());
  EXPECT_TRUE(etat.capacites.pipelining && etat.capacites.smtpUtf8);
  EXPECT_FALSE(etat.capacites.startTls);
  EXPECT_EQ(etat.capacites.methodesAuth.count(), 2u);
  // The last argument ties the step to STARTTLS. The reply above did not offer it, so this step is
  // over as soon as it is built, while the same step with false still has its EHLO to send.
  EXPECT_TRUE(TTacheEhlo(etat, u"poste"_qs, true).GetTerminee());
  EXPECT_FALSE(TTacheEhlo(etat, u"poste"_qs, false).GetTerminee());

  // 421 fails at once, unlike the 500 and 502 of the table, which lead to HELO.
  TTacheEhlo refuse(etat, u"poste"_qs, false);
  EXPECT_EQ(Repondre(refuse, {u"421 Non\r\n"_qs}),
            u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n421 Non\r\n"_qs);
  TTacheAnnonceServeur annonce(etat);
  EXPECT_FALSE(Repondre(annonce, {u"554 Occupé\r\n"_qs}).isEmpty());
}

TEST_F(TachesClientSmtp, CommandesEnPipelineEtReponses) {
  for (const bool pipelining : {false, true}) {
    etat = TEtatConversationSmtp{};
    etat.capacites.pipelining = pipelining;
    // The true passed here allows grouping, but the server's capability is needed as well: with
    // pipelining false the same list still hands out one command at a time.
    TListeTachesClientSmtp liste(etat, true);
    // The last argument is the beginning of the reply that counts as success. Its space matters:
    // "250 " matches a final line, not the continuation form "250-".
    liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"MAIL FROM:<a@x.fr>\r\n"_qs, u"250 "_qs));
    liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"RCPT TO:<b@x.fr>\r\n"_qs, u"250 "_qs));
    if (pipelining) {
      EXPECT_EQ(liste.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\nRCPT TO:<b@x.fr>\r\n"_qs);
    } else {
      EXPECT_EQ(liste.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\n"_qs);
      // Asking again before the reply gives nothing; RCPT TO is released by the 250 that answers
      // MAIL FROM.
      EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty());
    }
    // In both modes this reply belongs to MAIL FROM, since replies are matched to commands in the
    // order they were sent. The 550 further down is therefore RCPT TO's.
    EXPECT_TRUE(Repondre(liste, {u"250 OK\r\n"_qs}).isEmpty());
    if (!pipelining) {
      EXPECT_EQ(liste.GetMessageAEnvoyer(), u"RCPT TO:<b@x.fr>\r\n"_qs);
    }
    // The failure carries the continuation lines before it.
    EXPECT_EQ(Repondre(liste, {u"550-Boite\r\n"_qs, u"550 inconnue\r\n"_qs}),
              u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n550-Boite\r\n550 "
              u"inconnue\r\n"_qs);
    EXPECT_TRUE(liste.GetTerminee());
  }
}

TEST_F(TachesClientSmtp, AnnulationsEtQuit) {
  TListeTachesClientSmtp liste(etat, false);
  liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"DATA\r\n"_qs, u"354 "_qs));
  liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"RSET\r\n"_qs, u"250 "_qs));
  liste.Ajouter(std::make_unique<TTacheQuit>(etat));
  EXPECT_EQ(liste.GetMessageAEnvoyer(), u"DATA\r\n"_qs);
  // Cancelled: DATA's reply is still awaited and swallowed; RSET, not sent, is dropped; QUIT stays.
  liste.Annuler(false);
  // Without the cancellation this 554 would be a failure, as DATA expects "354 ". It still has to
  // be consumed here, or it would be taken for the reply to QUIT.
  EXPECT_TRUE(Repondre(liste, {u"554 Refus\r\n"_qs}).isEmpty());
  EXPECT_EQ(traces, (QStringList{u">> DATA<cr><lf>"_qs, u"[Info] Message ignoré car la tâche est annulée"_qs}));
  // The flag follows the sending of QUIT, not its reply: false while QUIT is merely queued, true
  // once its text has been handed out, before the 221 arrives.
  EXPECT_FALSE(etat.apresQuit);
  EXPECT_EQ(liste.GetMessageAEnvoyer(), u"QUIT\r\n"_qs);
  EXPECT_TRUE(etat.apresQuit);
  EXPECT_TRUE(Repondre(liste, {u"221 Au revoir\r\n"_qs}).isEmpty());
  EXPECT_TRUE(liste.GetTerminee());

  // A lost connection cancels QUIT too.
  TListeTachesClientSmtp perdue(etat, false);
  perdue.Ajouter(std::make_unique<TTacheQuit>(etat));
  perdue.Annuler(true);
  EXPECT_TRUE(perdue.GetTerminee());
}

// The conversation's callback: the batches it hands out, what it is told.
class TCallBackSmtpEssai : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TCallBackSmtpEssai() : TObjetInterfacable(true) {}
  // Hands out the batches in order, then an empty one when none is left. With two batches set, the
  // sending step asks again after the first and is over after the second.
  TypeCourriersSmtp FournirCourriers() override {
    if (lots.empty()) return {};
    TypeCourriersSmtp lot = lots.front();
    lots.erase(lots.begin());
    return lot;
  }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString& erreur) override { recus << u"erreur "_qs + erreur; }
  // Five characters are enough to tell the causes apart: "Echec" for a failed exchange, "Le se"
  // for an address refused before sending, nothing for a cancellation. An empty error adds no
  // trailing space either, so "echec 2" compares exactly.
  void TraiterEchecCourrierEnvoye(const QString& erreur, const TypeCourrierSmtp& courrier) override {
    recus << u"echec "_qs + courrier.Identifiant + (erreur.isEmpty() ? QString() : u" "_qs + erreur.left(5));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) override {
    recus << u"succes "_qs + courrier.Identifiant;
  }
  std::vector<TypeCourriersSmtp> lots;
  QStringList recus;

 protected:
  // The callback's own interface is tried first, then those of the base class; without the first
  // part a query for ICallBackClientSmtp would reach the base alone.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Index 0 takes the direct recipients and index 2 the hidden ones. The default content starts with
// a dot, so a mail sent with it shows the doubling: ".Corps" goes out as "..Corps".
TypeCourrierSmtp CourrierTachesClientSmtp(const QString& id, const QString& expediteur, const QStringList& directs,
                                          const QStringList& caches = {}, const QString& donnees = u".Corps\r\n"_qs) {
  TypeDestinatairesEMail d;
  for (const QString& a : directs) d[0].push_back(TypeNomEtAdresseEMail{QString(), a});
  for (const QString& a : caches) d[2].push_back(TypeNomEtAdresseEMail{QString(), a});
  return CreerCourrierSmtp(id, TypeNomEtAdresseEMail{QString(), expediteur}, d, u"Objet"_qs, false, donnees, QString());
}

// Runs the step against a server that answers each command, in order, with
// the replies given (the content after DATA takes one), as the conversation
// does; the lines it saw, texts handed out and bytes written alike.
QStringList Converser(TEtatConversationSmtp& etat, TTacheClientSmtp& tache, QStringList reponses) {
  QByteArray ecrits;
  // The lambda refers to a local of this function and the state outlives it, hence the reset to
  // nullptr before returning.
  etat.envoyer = [&](QByteArray octets) { ecrits += octets; };
  QStringList vues;
  bool apresData = false;
  // The bound turns a step that never ends into a failed comparison instead of a test that hangs.
  for (int tour = 0; tour < 100 && !tache.GetTerminee(); ++tour) {
    const QString message = tache.GetMessageAEnvoyer();
    // Taking the bytes with std::exchange empties the buffer, so a content is seen in one turn
    // only. SkipEmptyParts removes the empty piece after the last CR LF; it would also remove an
    // empty line inside a content.
    const QStringList lignes =
        (message + QString::fromUtf8(std::exchange(ecrits, {}))).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    vues << lignes;
    // Each line counts as a command with its own reply, except after DATA: "..Corps" and "." are
    // two lines but take the single "250 Pris". Two pipelined commands take two replies in the
    // same turn.
    const qsizetype commandes = apresData ? 1 : lignes.size();
    apresData = lignes == QStringList{u"DATA"_qs};
    for (qsizetype i = 0; i < commandes && !reponses.isEmpty(); ++i)
      if (!tache.GetTerminee()) tache.TraiterMessage(reponses.takeFirst());
  }
  etat.envoyer = nullptr;
  return vues;
}

TEST_F(TachesClientSmtp, CourriersEtEnveloppes) {
  const IPtr<TCallBackSmtpEssai> rappel(Creer<TCallBackSmtpEssai>());
  etat.callback = rappel.get();
  etat.capacites.pipelining = true;
  // Two lots; the same address in To and Bcc is one RCPT TO; the second mail's recipient is refused.
  rappel->lots = {{CourrierTachesClientSmtp(u"1"_qs, u"a@x.fr"_qs, {u"b@x.fr"_qs}, {u"b@x.fr"_qs}),
                   CourrierTachesClientSmtp(u"2"_qs, u"a@x.fr"_qs, {u"inconnu@x.fr"_qs})},
                  {CourrierTachesClientSmtp(u"3"_qs, u"a@x.fr"_qs, {u"c@x.fr"_qs})}};
  TTacheEnvoiCourriers envoi(etat);
  // The replies fall as follows: four for mail 1 (MAIL, RCPT, DATA, content), three for mail 2
  // (MAIL, RCPT refused with 550, RSET), four for mail 3. One reply more or less would shift every
  // later answer.
  const QStringList vues = Converser(etat, envoi,
                                     {u"250 OK\r\n"_qs, u"250 OK\r\n"_qs, u"354 Go\r\n"_qs, u"250 Pris\r\n"_qs,
                                      u"250 OK\r\n"_qs, u"550 Inconnu\r\n"_qs, u"250 OK\r\n"_qs, u"250 OK\r\n"_qs,
                                      u"250 OK\r\n"_qs, u"354 Go\r\n"_qs, u"250 Pris\r\n"_qs});
  // RSET appears only after the refused recipient: it clears the envelope opened by MAIL FROM, so
  // that mail 3 starts from a clean one on the same connection.
  EXPECT_EQ(vues, (QStringList{u"MAIL FROM:<a@x.fr>"_qs, u"RCPT TO:<b@x.fr>"_qs, u"DATA"_qs, u"..Corps"_qs, u"."_qs,
                               u"MAIL FROM:<a@x.fr>"_qs, u"RCPT TO:<inconnu@x.fr>"_qs, u"RSET"_qs,
                               u"MAIL FROM:<a@x.fr>"_qs, u"RCPT TO:<c@x.fr>"_qs, u"DATA"_qs, u"..Corps"_qs, u"."_qs}));
  EXPECT_EQ(rappel->recus, (QStringList{u"succes 1"_qs, u"echec 2 Echec"_qs, u"succes 3"_qs}));
  EXPECT_TRUE(envoi.GetTerminee());
}

TEST_F(TachesClientSmtp, EnveloppesEnUtf8EtAnnulation) {
  const IPtr<TCallBackSmtpEssai> rappel(Creer<TCallBackSmtpEssai>());
  etat.callback = rappel.get();
  // SMTPUTF8 on MAIL FROM only, for a message that needs it.
  etat.capacites.smtpUtf8 = true;
  TTacheMailFromRcptTo utf8(etat, CourrierTachesClientSmtp(u"1"_qs, u"a@x.fr"_qs, {u"élève@x.fr"_qs}));
  EXPECT_EQ(utf8.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr> SMTPUTF8\r\n"_qs);
  // Pipelining is off in this state, so RCPT TO waits for the reply to MAIL FROM and a second
  // request returns nothing.
  EXPECT_EQ(utf8.GetMessageAEnvoyer(), QString());
  TTacheMailFromRcptTo corps(etat, CourrierTachesClientSmtp(u"1"_qs, u"a@x.fr"_qs, {u"b@x.fr"_qs}, {}, u"Café\r\n"_qs));
  // Both addresses are ASCII here: the accented content alone is enough to ask for SMTPUTF8.
  EXPECT_EQ(corps.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr> SMTPUTF8\r\n"_qs);
  TTacheMailFromRcptTo ascii(etat, CourrierTachesClientSmtp(u"1"_qs, u"a@x.fr"_qs, {u"b@x.fr"_qs}));
  EXPECT_EQ(ascii.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\n"_qs);

  // Without SMTPUTF8 a non-ASCII address fails its mail only; a cancellation
  // after the content was sent fails the mail in progress and those left.
  etat.capacites.smtpUtf8 = false;
  rappel->lots = {{CourrierTachesClientSmtp(u"1"_qs, u"a@x.fr"_qs, {u"élève@x.fr"_qs}),
                   CourrierTachesClientSmtp(u"2"_qs, u"a@x.fr"_qs, {u"b@x.fr"_qs}),
                   CourrierTachesClientSmtp(u"3"_qs, u"a@x.fr"_qs, {u"c@x.fr"_qs})}};
  TTacheEnvoiCourriers envoi(etat);
  ASSERT_FALSE(envoi.GetTerminee());
  EXPECT_EQ(envoi.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\n"_qs);
  envoi.TraiterMessage(u"250 OK\r\n"_qs);
  ASSERT_FALSE(envoi.GetTerminee());
  EXPECT_EQ(envoi.GetMessageAEnvoyer(), u"RCPT TO:<b@x.fr>\r\n"_qs);
  // The cancellation comes while RCPT TO awaits its reply. The 250 is still delivered, the step is
  // over after it, and DATA is never asked for.
  envoi.Annuler(false);
  envoi.TraiterMessage(u"250 OK\r\n"_qs);
  EXPECT_TRUE(envoi.GetTerminee());
  EXPECT_EQ(rappel->recus, (QStringList{u"echec 1 Le se"_qs, u"echec 2"_qs, u"echec 3"_qs}));
}

TEST_F(TachesClientSmtp, AuthentificationUneCommandeALaFois) {
  etat.config = ConfigSmtpParDefaut();
  etat.config.AvecAuthentification = true;
  etat.config.Identifiant = TypeLoginChiffre::Create(u"vs"_qs);
  etat.config.MotDePasse = TypeMotDePasseChiffre::Create(u"secret"_qs);
  etat.methodesAcceptees = MethodesAuthAcceptees(etat.config, false);
  etat.capacites.pipelining = true;
  etat.chiffre = true;
  // The accepted methods must be computed before this call, which receives them along with the
  // server's line to fill the capabilities that TTacheAuth relies on.
  LireCapacite(u"AUTH LOGIN\r\n"_qs, etat.methodesAcceptees, etat.capacites);
  TTacheAuth auth(etat);
  // LOGIN waits for each "334" even on a pipelining server.
  EXPECT_EQ(Converser(etat, auth, {u"334 VXNlcm5hbWU6\r\n"_qs, u"334 UGFzc3dvcmQ6\r\n"_qs, u"235 OK\r\n"_qs}),
            (QStringList{u"AUTH LOGIN"_qs, u"dnM="_qs, u"c2VjcmV0"_qs}));
  // No credential, nor its Base64, in the traces.
  EXPECT_EQ(traces, (QStringList{u">> AUTH LOGIN<cr><lf>"_qs, u">> ****<cr><lf>"_qs, u">> ****<cr><lf>"_qs}));

  // A refused exchange is the failure of the exchange.
  TTacheAuth refusee(etat);
  ASSERT_FALSE(refusee.GetTerminee());
  refusee.GetMessageAEnvoyer();
  EXPECT_FALSE(Repondre(refusee, {u"535 Refus\r\n"_qs}).isEmpty());

  // A probe sends nothing and learns.
  etat.modeDecouverte = true;
  etat.config.AvecAuthentification = false;
  TTacheAuth sonde(etat);
  EXPECT_TRUE(sonde.GetTerminee());
  // The probe deduces this from the AUTH line read at the top of the test, whose capabilities are
  // still in the state; the flag was set to false just before so that the change is visible.
  EXPECT_TRUE(etat.config.AvecAuthentification);
  EXPECT_TRUE(sonde.GetMessageAEnvoyer().isEmpty());
}

TEST_F(TachesClientSmtp, MotDePasseJamaisEnClairSansLeChoixDuClair) {
  struct Cas {
    const char* nom;
    TypeGenreAuthentificationSmtp genre;
    const char* capacite;
    bool chiffre;
    bool sansChiffrement;
    bool refuse;
  };
  // A refusal needs three things together: a password method, an unencrypted connection and
  // SansChiffrement not chosen. Each of the last three rows lifts one of them; the OAuth token is
  // not held back by this rule.
  const Cas cas[] = {
      {"PLAIN en clair", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, "AUTH PLAIN\r\n", false, false, true},
      {"LOGIN en clair", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, "AUTH LOGIN\r\n", false, false, true},
      {"PLAIN chiffré", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, "AUTH PLAIN\r\n", true, false, false},
      {"PLAIN, clair choisi", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, "AUTH PLAIN\r\n", false, true,
       false},
      {"XOAUTH2 en clair", TypeGenreAuthentificationSmtp::gasOAuth, "AUTH XOAUTH2\r\n", false, false, false},
  };
  for (const Cas& c : cas) {
    etat = TEtatConversationSmtp{};
    etat.config.AvecAuthentification = true;
    etat.config.GenreAuthentification = c.genre;
    etat.config.SansChiffrement = c.sansChiffrement;
    etat.config.Identifiant = TypeLoginChiffre::Create(u"vs"_qs);
    etat.config.MotDePasse = TypeMotDePasseChiffre::Create(u"secret"_qs);
    // Password and token are set for every row, so the kind of authentication and the server's
    // line decide what is used, not a missing credential.
    etat.config.ConfigOAuth.JetonAcces = TypeMotDePasseChiffre::Create(u"jeton"_qs);
    etat.chiffre = c.chiffre;
    etat.methodesAcceptees = MethodesAuthAcceptees(etat.config, false);
    LireCapacite(QString::fromLatin1(c.capacite), etat.methodesAcceptees, etat.capacites);
    TTacheAuth auth(etat);
    // Both outcomes are checked: a refusal that does not throw trips the last expectation of the
    // block, and an unexpected exception trips the first one of the handler.
    try {
      EXPECT_FALSE(auth.GetTerminee()) << c.nom;
      EXPECT_FALSE(auth.GetMessageAEnvoyer().isEmpty()) << c.nom;
      EXPECT_FALSE(c.refuse) << c.nom;
    } catch (const Exception& e) {
      EXPECT_TRUE(c.refuse) << c.nom;
      EXPECT_EQ(e.Message(), u"Le mot de passe n'est pas envoyé au serveur SMTP sur une connexion non chiffrée."_qs);
    }
  }
}

TEST_F(TachesClientSmtp, StartTlsJamaisSauteSansLeDire) {
  struct Cas {
    const char* nom;
    bool propose;
    bool decouverte;
    QString envoye;
    QString erreur;
    bool terminee;
  };
  const Cas cas[] = {
      {"propose", true, false, u"STARTTLS\r\n"_qs, QString(), false},
      {"absent", false, false, QString(),
       u"Le serveur SMTP ne propose pas STARTTLS : la connexion ne peut pas être chiffrée."_qs, false},
      // A probe learns that the server has no STARTTLS and goes on.
      {"absent, sonde", false, true, QString(), QString(), true},
  };
  for (const Cas& c : cas) {
    etat = TEtatConversationSmtp{};
    etat.capacites.startTls = c.propose;
    etat.modeDecouverte = c.decouverte;
    TTacheStartTls tache(etat);
    // Without STARTTLS an ordinary step is not reported as over: it stays pending and throws when
    // asked for its command, so the conversation cannot slip past it in clear. Only the probe's
    // step ends quietly.
    EXPECT_EQ(tache.GetTerminee(), c.terminee) << c.nom;
    if (c.terminee) continue;
    try {
      EXPECT_EQ(tache.GetMessageAEnvoyer(), c.envoye) << c.nom;
      EXPECT_TRUE(c.erreur.isEmpty()) << c.nom;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.erreur) << c.nom;
    }
  }
  etat = TEtatConversationSmtp{};
  etat.capacites.startTls = true;
  TTacheStartTls tache(etat);
  // The command has to be taken first, since the 220 below is the answer to it.
  tache.GetMessageAEnvoyer();
  EXPECT_TRUE(Repondre(tache, {u"220 Prêt\r\n"_qs}).isEmpty());
  EXPECT_TRUE(tache.GetTerminee());
}

}  // namespace
}  // namespace orvane
