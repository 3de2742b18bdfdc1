// The text forms of a conversation: continuation lines, the failure text,
// the transparency of DATA, the visible form of traces and the addresses
// of the envelope commands.
#include "mail/lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LignesSmtp, LignesDeContinuation) {
  struct Cas {
    QString ligne;
    bool continuation;
    qsizetype tiret;
  };
  const Cas cas[] = {
      {u"250-PIPELINING\r\n"_qs, true, 3}, {u"250-AUTH LOGIN-PLAIN\r\n"_qs, true, 3},
      {u"250 OK\r\n"_qs, false, -1},       {u"220 smtp-relais prêt\r\n"_qs, false, -1},
      {u"abc-def\r\n"_qs, false, -1},      {u"-250\r\n"_qs, false, -1},
  };
  for (const Cas& c : cas) {
    qsizetype tiret = -1;
    EXPECT_EQ(EstLigneContinuation(c.ligne, tiret), c.continuation) << c.ligne.toStdString();
    EXPECT_EQ(tiret, c.tiret) << c.ligne.toStdString();
  }
  EXPECT_EQ(TexteEchecEchange(u"550 Non\r\n"_qs),
            u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n550 Non\r\n"_qs);
}

TEST(LignesSmtp, TransparenceDuContenu) {
  struct Cas {
    QString donnees, contenu;
  };
  const Cas cas[] = {
      {u"Corps\r\n"_qs, u"Corps\r\n.\r\n"_qs},
      {u".Corps\r\n"_qs, u"..Corps\r\n.\r\n"_qs},
      {u"a\r\n.\r\nb\r\n..c\r\n"_qs, u"a\r\n..\r\nb\r\n...c\r\n.\r\n"_qs},
      // A dot inside a line is data.
      {u"a.b\r\n"_qs, u"a.b\r\n.\r\n"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(ContenuTransparent(c.donnees), c.contenu) << c.donnees.toStdString();
  EXPECT_EQ(FormeVisible(u"EHLO poste\r\n"_qs), u"EHLO poste<cr><lf>"_qs);
  EXPECT_EQ(FormeVisible(u"a\r\nb\r\n"_qs), u"a<cr><lf>\r\nb<cr><lf>"_qs);
}

TEST(LignesSmtp, AdressesDesCommandesDEnveloppe) {
  EXPECT_EQ(FormaterAdresseEnveloppe(u"a@x.fr"_qs, false), u"<a@x.fr>"_qs);
  EXPECT_EQ(FormaterAdresseEnveloppe(u"élève@lycée.fr"_qs, true), u"<élève@lycée.fr>"_qs);
  EXPECT_TRUE(DemandeSmtpUtf8(u"élève@x.fr"_qs));
  EXPECT_FALSE(DemandeSmtpUtf8(u"eleve@x.fr"_qs));
  struct Cas {
    QString adresse;
    QString message;
  };
  const Cas cas[] = {
      {u"sans-arobase"_qs, u"Adresse e-mail incorrecte \"sans-arobase\""_qs},
      {u"élève@x.fr"_qs, u"Le serveur SMTP n'accepte pas les caractères accentués de l'adresse \"élève@x.fr\"."_qs},
      {u"élève@lycée.fr"_qs,
       u"Le serveur SMTP n'accepte pas les caractères accentués de l'adresse \"élève@lycée.fr\"."_qs},
      // A domain without IDNA form: hyphens around a label, a disallowed character.
      {u"a@-é-.fr"_qs, u"Adresse e-mail incorrecte \"a@-é-.fr\""_qs},
      {u"a@x\u2488.fr"_qs, u"Adresse e-mail incorrecte \"a@x\u2488.fr\""_qs},
  };
  // Without SMTPUTF8 the domain alone takes its IDNA form, lower case; the
  // address is cut at its last "@".
  const Cas idna[] = {
      {u"prof@lycée.fr"_qs, u"<prof@xn--lyce-dpa.fr>"_qs},
      {u"Prof@LYCÉE.Fr"_qs, u"<Prof@xn--lyce-dpa.fr>"_qs},
      {u"\"a@b\"@münchen.de"_qs, u"<\"a@b\"@xn--mnchen-3ya.de>"_qs},
  };
  for (const Cas& c : idna) EXPECT_EQ(FormaterAdresseEnveloppe(c.adresse, false), c.message);
  for (const Cas& c : cas) {
    try {
      FormaterAdresseEnveloppe(c.adresse, false);
      ADD_FAILURE() << c.adresse.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace orvane
