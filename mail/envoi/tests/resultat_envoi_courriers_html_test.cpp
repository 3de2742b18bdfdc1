// The summary that the user reads after a batch: counts, kept copies,
// success or the failures with their recipients, each once and sorted.
#include "mail/envoi/resultat_envoi_courriers_html.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ResultatEnvoiCourriersHtml, TexteCompteursEtDestinataires) {
  struct Echec {
    QString erreur;
    QStringList destinataires;
  };
  struct Cas {
    const char* nom;
    int envois;
    std::vector<Echec> echecs;
    bool avecCopies;
    QString texte;
    QStringList destinataires;
    int sousResultats;
  };
  const QString ok = u"\r\n\r\nL'envoi s'est bien déroulé."_qs;
  // With copies on, half of the successes, rounded down, are announced as copies: 4 gives 2, 2
  // gives 1, and 1 gives 0, which removes the parenthesis altogether. The totals in the text add
  // successes and failures, so 2 successes and 2 failures read as 4 mails and 2/4 failed.
  const Cas cas[] = {
      {"rien", 0, {}, false, u"Envoi d'e-mails : 0"_qs + ok, {}, 0},
      {"4 avec copies", 4, {}, true, u"Envoi d'e-mails : 4 (dont 2 copies pour conservation)"_qs + ok, {}, 0},
      {"2 avec copies : une seule",
       2,
       {},
       true,
       u"Envoi d'e-mails : 2 (dont 1 copie pour conservation)"_qs + ok,
       {},
       0},
      {"1 avec copies : aucune", 1, {}, true, u"Envoi d'e-mails : 1"_qs + ok, {}, 0},
      {"1 succès, 1 échec d'un destinataire",
       1,
       {{u"550 Inconnu"_qs, {u"\"Dupont\" <d@x.fr>"_qs}}},
       false,
       u"Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/2\r\n"
       "Le destinataire concerné est \"Dupont\" <d@x.fr>."_qs,
       {u"\"Dupont\" <d@x.fr>"_qs},
       1},
      {"deux échecs, même destinataire, sans texte",
       0,
       {{QString(), {u"a@x.fr"_qs}}, {QString(), {u"a@x.fr"_qs}}},
       false,
       u"Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 2/2\r\n"
       "Le destinataire concerné est a@x.fr."_qs,
       {u"a@x.fr"_qs},
       0},
      {"plusieurs destinataires triés, chacun une fois",
       2,
       {{u"refus"_qs, {u"c@x.fr"_qs, u"a@x.fr"_qs}}, {u"refus"_qs, {u"b@x.fr"_qs, u"a@x.fr"_qs}}},
       false,
       u"Envoi d'e-mails : 4\r\n\r\nDes e-mails n'ont pas pu être envoyés : 2/4\r\n"
       "Les destinataires concernés sont :\r\n\ta@x.fr\r\n\tb@x.fr\r\n\tc@x.fr"_qs,
       {u"a@x.fr"_qs, u"b@x.fr"_qs, u"c@x.fr"_qs},
       2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<TResultatEnvoiCourriersHtml> r(Creer<TResultatEnvoiCourriersHtml>());
    r->SetAvecCopies(c.avecCopies);
    for (int i = 0; i < c.envois; ++i) r->CompterEnvoiReussi();
    for (const Echec& e : c.echecs) r->AjouterEchec(e.erreur, e.destinataires);
    EXPECT_EQ(r->GetTexte(), c.texte);
    // GetNombreEnvois returns the successes alone, unlike the first line of the text, which also
    // counts the failures.
    EXPECT_EQ(r->GetNombreEnvois(), c.envois);
    EXPECT_EQ(r->GetNombreEchecs(), static_cast<int32_t>(c.echecs.size()));
    EXPECT_EQ(r->EstErreur(), !c.echecs.empty());
    EXPECT_EQ(r->GetDestinatairesEnEchec(), c.destinataires);
    // A failure adds a sub-result when it has an error text, so this number can be lower than the
    // number of failures. Two refusals with the same text remain two sub-results: the recipients
    // are merged, the errors are not.
    ASSERT_EQ(r->GetNombreResultats(), c.sousResultats);
    for (const IPtr<IResultat>& s : r->GetResultats()) EXPECT_TRUE(s->EstErreur());
  }
}

}  // namespace
}  // namespace orvane
