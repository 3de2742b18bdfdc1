#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/typeinfo/durees_resultats.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>

namespace orvane {
namespace {

TEST(DureesResultats, ErreurDeLecture) {
  const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
  TypeDuree d = 0;
  EXPECT_FALSE(TryChaineEnDuree(f, u"1h30"_qs, d));
  EXPECT_DOUBLE_EQ(d * 1440, 90);

  IPtr<IErreur> erreur = TryChaineEnDuree(f, u"0h60"_qs, d);
  ASSERT_TRUE(erreur);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(erreur->EstErreur());
  EXPECT_EQ(erreur->GetTexte(),
            u"Impossible de convertir en durée la chaîne \"0h60\". Nombre de minutes incorrect \"60\"."_qs);
  EXPECT_EQ(erreur->GetNombreResultats(), 0);

  erreur = TryChaineEnDuree(f, QString(), d);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetTexte(), u"Impossible de convertir en durée la chaîne \"\"."_qs);

  // the zero settings of the sequences refuse with the reading error
  const TFormateurDureeEnSequences sequences;
  erreur = TryChaineEnDuree(sequences, u"2"_qs, d);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetTexte(), u"Impossible de convertir en durée la chaîne \"2\"."_qs);
}

TEST(DureesResultats, CreationAvecDetail) {
  IPtr<IResultat> r =
      static_cast<IResultat*>(Creer<TErreurChaineEnDuree>(u"1h75"_qs, SNombreMinutesIncorrect, ArgumentsFormat{75}));
  EXPECT_EQ(r->GetTexte(),
            u"Impossible de convertir en durée la chaîne \"1h75\". Nombre de minutes incorrect \"75\"."_qs);
  r = static_cast<IResultat*>(Creer<TErreurChaineEnDuree>(u"x"_qs));
  EXPECT_EQ(r->GetTexte(), u"Impossible de convertir en durée la chaîne \"x\"."_qs);
}

TEST(DureesResultats, RelueDepuisUnFlux) {
  DeclarerMetaInfosResultats();
  DeclarerMetaInfosDurees();
  const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), QString());
  TypeDuree d = 0;
  IPtr<IErreur> erreur = TryChaineEnDuree(f, u"1h75"_qs, d);
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  IPtr<IBinaryFormatter> formateur = Creer<TBinaryFormatter>(&tampon);
  formateur->EcrireObjet(erreur.get(), TFSTout::Classe());
  tampon.seek(0);
  IPtr<IInterface> lu = formateur->LireObjet(TFSTout::Classe());
  IPtr<IErreur> relue = Interroger<IErreur>(lu);
  ASSERT_TRUE(relue);
  EXPECT_EQ(relue->GetTexte(), erreur->GetTexte());
}

}  // namespace
}  // namespace orvane
