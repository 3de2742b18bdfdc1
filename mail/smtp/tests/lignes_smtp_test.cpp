// The text forms of a conversation: continuation lines, the failure text,
// the transparency of DATA (against its line-by-line form on random
// contents), the visible form of traces and the addresses of the envelope
// commands.
#include "mail/smtp/lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <utility>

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

// The plain form of DATA's content, line by line: the lines cut at CR LF,
// a lone CR or a lone LF, each written with a dot doubled in front of a
// leading dot and CR LF after it, then the lone dot.
QByteArray ContenuLigneALigne(const QString& donnees, bool utf8) {
  QStringList lignes;
  QString ligne;
  for (qsizetype i = 0; i < donnees.size(); ++i) {
    const QChar c = donnees[i];
    if (c != u'\r' && c != u'\n') {
      ligne += c;
      continue;
    }
    lignes << std::exchange(ligne, QString());
    if (c == u'\r' && i + 1 < donnees.size() && donnees[i + 1] == u'\n') ++i;
  }
  if (!ligne.isEmpty()) lignes << ligne;
  QString texte;
  for (const QString& l : lignes) texte += (l.startsWith(u'.') ? u"."_qs : QString()) + l + u"\r\n"_qs;
  texte += u".\r\n"_qs;
  if (utf8) return texte.toUtf8();
  QByteArray ascii = texte.toLatin1();
  for (qsizetype i = 0; i < texte.size(); ++i)
    if (texte[i].unicode() > 127) ascii[i] = '?';
  return ascii;
}

TEST(LignesSmtp, TransparenceDuContenu) {
  struct Cas {
    QString donnees;
    QByteArray contenu;
  };
  const Cas cas[] = {
      {u"Corps\r\n"_qs, "Corps\r\n.\r\n"},
      {u".Corps\r\n"_qs, "..Corps\r\n.\r\n"},
      {u"a\r\n.\r\nb\r\n..c\r\n"_qs, "a\r\n..\r\nb\r\n...c\r\n.\r\n"},
      // A dot inside a line is data.
      {u"a.b\r\n"_qs, "a.b\r\n.\r\n"},
      // A lone LF or CR is a line end of its own: none reaches the wire, and
      // the dot after it is doubled as any line's.
      {u"a\n.\r\nMAIL FROM:<x@y.fr>\r\n"_qs, "a\r\n..\r\nMAIL FROM:<x@y.fr>\r\n.\r\n"},
      {u"a\r.b\r\r\nc\n\r"_qs, "a\r\n..b\r\n\r\nc\r\n\r\n.\r\n"},
      // A last line without end is ended; an empty content is the lone dot.
      {u"Fin"_qs, "Fin\r\n.\r\n"},
      {u"."_qs, "..\r\n.\r\n"},
      {QString(), ".\r\n"},
  };
  for (const Cas& c : cas)
    for (const bool utf8 : {false, true})
      EXPECT_EQ(ContenuTransparent(c.donnees, utf8), c.contenu) << c.donnees.toStdString();
  // ASCII before SMTPUTF8: each code unit above 127 is "?".
  EXPECT_EQ(ContenuTransparent(u"é\U0001F600\r\n"_qs, false), "???\r\n.\r\n");
  EXPECT_EQ(ContenuTransparent(u"é\U0001F600\r\n"_qs, true), "\xC3\xA9\xF0\x9F\x98\x80\r\n.\r\n");

  EXPECT_EQ(FormeVisible(u"EHLO poste\r\n"_qs), u"EHLO poste<cr><lf>"_qs);
  EXPECT_EQ(FormeVisible(u"a\r\nb\r\n"_qs), u"a<cr><lf>\r\nb<cr><lf>"_qs);
  // A content's trace shows its beginning only.
  EXPECT_EQ(TraceContenu(u"Subject: a\r\n"_qs), u">> Subject: a<cr><lf>"_qs);
  EXPECT_EQ(TraceContenu(QString(kLongueurTraceContenu + 7, u'x')),
            u">> "_qs + QString(kLongueurTraceContenu, u'x') + u" [... 7 caractères de plus]"_qs);
}

// The blocks joined give what the line-by-line form gives, whatever their
// size, on random contents thick with what ends or begins a run at a
// block's edge: lone CRs and LFs, CR LF, dots, characters above 127 and a
// pair of surrogates.
TEST(LignesSmtp, TransparenceParBlocsCommeLigneALigne) {
  const QString alphabet = u"ab.\r\n.\r\né\U0001F600"_qs;
  std::mt19937 hasard(20240517);
  const auto tirer = [&](int min, int max) { return std::uniform_int_distribution<int>(min, max)(hasard); };
  for (int essai = 0; essai < 3000; ++essai) {
    const int longueur = tirer(0, essai < 2000 ? 12 : 400);
    QString donnees;
    while (donnees.size() < longueur) {
      const int i = tirer(0, int(alphabet.size()) - 2);
      // The pair of surrogates stays whole.
      donnees += alphabet[i].isHighSurrogate() ? alphabet.mid(i, 2) : QString(alphabet[i]);
    }
    for (const bool utf8 : {false, true}) {
      const QByteArray attendu = ContenuLigneALigne(donnees, utf8);
      ASSERT_EQ(ContenuTransparent(donnees, utf8), attendu) << utf8 << " " << FormeVisible(donnees).toStdString();
      TContenuTransparent contenu(donnees, utf8);
      QByteArray blocs;
      for (int tour = 0; tour < 1000 && !contenu.Fini(); ++tour) blocs += contenu.BlocSuivant(tirer(1, 5));
      ASSERT_TRUE(contenu.Fini());
      EXPECT_TRUE(contenu.BlocSuivant().isEmpty());
      ASSERT_EQ(blocs, attendu) << utf8 << " " << FormeVisible(donnees).toStdString();
    }
  }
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
      // What would end the address inside the command, whoever the caller.
      {u"d@x.fr> NOTIFY=SUCCESS"_qs, u"Adresse e-mail incorrecte \"d@x.fr> NOTIFY=SUCCESS\""_qs},
      {u"d@x.fr>"_qs, u"Adresse e-mail incorrecte \"d@x.fr>\""_qs},
      {u"<d@x.fr"_qs, u"Adresse e-mail incorrecte \"<d@x.fr\""_qs},
      {u"d @x.fr"_qs, u"Adresse e-mail incorrecte \"d @x.fr\""_qs},
      {u"d@x.fr\tX"_qs, u"Adresse e-mail incorrecte \"d@x.fr\tX\""_qs},
      {u"d@x.fr\r\nRSET"_qs, u"Adresse e-mail incorrecte \"d@x.fr\r\nRSET\""_qs},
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
