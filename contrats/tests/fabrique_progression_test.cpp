// The contract of the asynchronous progress factory, an interface declared by
// hand in foundation/: its description follows the declaration's operations,
// its options take one byte, and a contract's progress-factory parameter is
// an interface of the synchronous factory.
#include "contrats/fabrique_progression_contrat.h"

#include "contrats/tests/descriptions_essai.h"
#include "serialisation/metadata/methodes_parametrees_formateur.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "testing/contrats/essai_proxies_contrat.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class FabriqueProgressionContrat : public test::DescriptionsEssai {};

TEST_F(FabriqueProgressionContrat, LaDescriptionSuitLesOperationsDeLaDeclaration) {
  IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IFabriqueProgressionAsync>()));
  EXPECT_EQ(d->GetGuidService(), IFabriqueProgressionAsync::IID);
  EXPECT_TRUE(InterfaceGenereeDe(IFabriqueProgressionAsync::IID));
  const QStringList noms{u"Instancier"_qs,     u"Liberer"_qs,      u"Afficher"_qs,  u"Masquer"_qs,
                         u"SetChangeTitre"_qs, u"SetTexteInfo"_qs, u"SetValeur"_qs, u"SetValeurMin"_qs,
                         u"SetValeurMax"_qs,   u"SetOptions"_qs};
  ASSERT_EQ(d->GetNombreMethodes(), 3 + noms.size());
  for (int32_t i = 0; i < noms.size(); ++i) {
    TInfoMethodeServiceInvocable* m = d->GetMethode(3 + i);
    SCOPED_TRACE(m->Nom().toStdString());
    EXPECT_EQ(m->Nom(), noms[i]);
    // Procedures only: every call can be one-way.
    EXPECT_FALSE(m->AvecValeurRetour());
    ASSERT_GE(m->NbParametres(), 1);
    EXPECT_EQ(m->GetParametre(0)->Nom(), u"Identifiant"_qs);
  }
  // The options, a set of eight members, take one byte in frames and on the wire.
  EXPECT_EQ(d->GetMethode(3)->GetParametre(1)->Serialisateur()->Taille(), 1);
  EXPECT_EQ(d->GetMethode(12)->GetParametre(1)->Serialisateur()->Taille(), 1);
}

TEST_F(FabriqueProgressionContrat, LesOptionsSEcriventSurUnOctet) {
  const TInfosType* infos = InfosTypeDe<TOvPatienceOptions>();
  EXPECT_EQ(infos->element->NomValeur(0), u"OvPOAvecInterruption"_qs);
  EXPECT_EQ(infos->element->NomValeur(7), u"OvPOForcerProcessMessage"_qs);
  const TOvPatienceOptions options = OvPOAvecInterruption | OvPOChiffreProgression | OvPOForcerProcessMessage;
  test::Binaire b;
  TMethodesParametreesFormateur* f = b.f->GetMethodesParametrees();
  f->Write(&options, 0, infos);
  EXPECT_EQ(b.Ecrits(), QByteArray("\xA1", 1));
  b.Relire();
  TOvPatienceOptions lues;
  f->Read(&lues, 0, infos);
  EXPECT_EQ(lues, options);
}

TEST_F(FabriqueProgressionContrat, UnParametreFabriqueDeProgressionEstUneInterfaceDeLaFabriqueSynchrone) {
  IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiProgression>()));
  const IPtr<ISerialisateurParametreInterface> fabrique =
      Interroger<ISerialisateurParametreInterface>(d->GetMethode(3)->GetParametre(0)->Serialisateur());
  ASSERT_TRUE(fabrique);
  EXPECT_EQ(fabrique->GetGuidInterface(), IFabriqueProgression::IID);
}

}  // namespace
}  // namespace orvane
