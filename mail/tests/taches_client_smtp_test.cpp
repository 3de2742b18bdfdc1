// The steps of a conversation driven line by line as a server answers:
// the greeting and EHLO with their capabilities, pipelined commands, the
// failure of an exchange, a cancelled step that swallows its reply, QUIT.
#include "mail/taches_client_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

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
    return {};
  }
  TEtatConversationSmtp etat;
  QStringList traces;
};

TEST_F(TachesClientSmtp, AnnonceEtEhlo) {
  struct Cas {
    const char* nom;
    QStringList annonce;
    bool eSmtp;
    QString commande;
  };
  const Cas cas[] = {
      {"ESMTP", {u"220 smtp.lycee.fr ESMTP prêt\r\n"_qs}, true, u"EHLO poste.lycee.fr\r\n"_qs},
      {"sans ESMTP", {u"220 smtp.lycee.fr prêt\r\n"_qs}, false, u"HELO poste.lycee.fr\r\n"_qs},
      // A proxy's greeting first, in any case: the server's comes next.
      {"proxy", {u"220 PROXY pret\r\n"_qs, u"220 smtp ESMTP\r\n"_qs}, true, u"EHLO poste.lycee.fr\r\n"_qs},
      {"plusieurs lignes", {u"220-bienvenue\r\n"_qs, u"220 smtp\r\n"_qs}, true, u"EHLO poste.lycee.fr\r\n"_qs},
  };
  for (const Cas& c : cas) {
    etat = TEtatConversationSmtp{};
    TListeTachesClientSmtp liste(etat, false);
    liste.Ajouter(std::make_unique<TTacheAnnonceServeur>(etat));
    liste.Ajouter(std::make_unique<TTacheEhlo>(etat, u"poste.lycee.fr"_qs, false));
    EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty()) << c.nom;
    EXPECT_TRUE(Repondre(liste, c.annonce).isEmpty()) << c.nom;
    EXPECT_EQ(etat.eSmtp, c.eSmtp) << c.nom;
    EXPECT_EQ(liste.GetMessageAEnvoyer(), c.commande) << c.nom;
    EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty()) << c.nom;
  }

  // The capabilities of the reply; the step after STARTTLS is skipped without it.
  etat = TEtatConversationSmtp{};
  etat.methodesAcceptees.set();
  TTacheEhlo ehlo(etat, u"poste"_qs, false);
  EXPECT_TRUE(Repondre(ehlo, {u"250-smtp.lycee.fr\r\n"_qs, u"250-PIPELINING\r\n"_qs, u"250-AUTH LOGIN PLAIN\r\n"_qs,
                              u"250 SMTPUTF8\r\n"_qs})
                  .isEmpty());
  EXPECT_TRUE(ehlo.GetTerminee());
  EXPECT_TRUE(etat.capacites.pipelining && etat.capacites.smtpUtf8);
  EXPECT_FALSE(etat.capacites.startTls);
  EXPECT_EQ(etat.capacites.methodesAuth.count(), 2u);
  EXPECT_TRUE(TTacheEhlo(etat, u"poste"_qs, true).GetTerminee());
  EXPECT_FALSE(TTacheEhlo(etat, u"poste"_qs, false).GetTerminee());

  TTacheEhlo refuse(etat, u"poste"_qs, false);
  EXPECT_EQ(Repondre(refuse, {u"502 Non\r\n"_qs}),
            u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n502 Non\r\n"_qs);
  TTacheAnnonceServeur annonce(etat);
  EXPECT_FALSE(Repondre(annonce, {u"554 Occupé\r\n"_qs}).isEmpty());
}

TEST_F(TachesClientSmtp, CommandesEnPipelineEtReponses) {
  for (const bool pipelining : {false, true}) {
    etat = TEtatConversationSmtp{};
    etat.capacites.pipelining = pipelining;
    TListeTachesClientSmtp liste(etat, true);
    liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"MAIL FROM:<a@x.fr>\r\n"_qs, u"250 "_qs));
    liste.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(etat, u"RCPT TO:<b@x.fr>\r\n"_qs, u"250 "_qs));
    if (pipelining) {
      EXPECT_EQ(liste.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\nRCPT TO:<b@x.fr>\r\n"_qs);
    } else {
      EXPECT_EQ(liste.GetMessageAEnvoyer(), u"MAIL FROM:<a@x.fr>\r\n"_qs);
      EXPECT_TRUE(liste.GetMessageAEnvoyer().isEmpty());
    }
    EXPECT_TRUE(Repondre(liste, {u"250 OK\r\n"_qs}).isEmpty());
    if (!pipelining) EXPECT_EQ(liste.GetMessageAEnvoyer(), u"RCPT TO:<b@x.fr>\r\n"_qs);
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
  EXPECT_TRUE(Repondre(liste, {u"554 Refus\r\n"_qs}).isEmpty());
  EXPECT_EQ(traces, QStringList{u"[Info] Message ignoré car la tâche est annulée"_qs});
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

}  // namespace
}  // namespace orvane
