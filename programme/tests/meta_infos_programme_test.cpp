/*
 * Checks that the start-up declaration makes the classes a server sends constructible from the
 * catalogue, and that it leaves out those that are never sent. One table lists both kinds with the
 * expected outcome. The test reads it twice, before the declaration and after it, while the
 * fixture clears the process-wide state on both sides so that the first reading starts from
 * nothing.
 */
#include "programme/meta_infos_programme.h"

#include "communication/services/exception_deconnexion_client.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "delegation/delegation_authentification_as.h"
#include "foundation/base/classe_finalisable.h"
#include "pages/bases/erreurs_extracteur_archive.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "serialisation/metadata/liste_meta_info.h"
#include "serialisation/metadata/resultat.h"
#include "tables/exceptions_net.h"
#include "tables/rapport_verification.h"
#include "tables/resultats_base.h"
#include "testing/meta_infos_essai.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Pairs a class with the state expected once the program has declared its classes. The descriptor
// is not owned: the pointer is the address of what the class's static DescripteurClasse() refers
// to.
struct ClasseDeclaree {
  const TDescripteurClasse* classe;
  bool declaree;
};

// C appears in no parameter, so each row names it explicitly. Only its descriptor is taken and no
// instance is built, which lets one vector hold unrelated results, exceptions and events.
template <class C>
ClasseDeclaree Declaree() {
  return {&C::DescripteurClasse(), true};
}
// Marks a class that must stay out of the catalogue even after the declaration, so that declaring
// too much fails the test as surely as declaring too little.
template <class C>
ClasseDeclaree NonDeclaree() {
  return {&C::DescripteurClasse(), false};
}

class MetaInfosProgramme : public testing::Test {
 protected:
  // Classes declared by an earlier test in the same process would still be constructible, and the
  // check made before the start would fail.
  void SetUp() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
  // The declarations made by the test must not reach the tests that run after it.
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

TEST_F(MetaInfosProgramme, ClassesDUnServeurReconstruitesApresLeDemarrage) {
  const std::vector<ClasseDeclaree> classes = {
      Declaree<EExceptionDeconnexionClient>(),
      // The results a server sends as they are (a mail test's outcome), and
      // the refusals that carry one.
      Declaree<TResultat>(),
      Declaree<TErreur_>(),
      Declaree<TErreur>(),
      Declaree<TErreurAnnulation>(),
      Declaree<EResultat>(),
      Declaree<EResultatAnnulation>(),
      Declaree<TErreurExtracteurArchiveInconnu>(),
      Declaree<TErreurExtracteurArchiveIdent>(),
      Declaree<TErreurExtracteurArchiveNumeroHebergement>(),
      Declaree<TErreurExtracteurVersionNonSupportee>(),
      Declaree<ERoutageImpossible>(),
      Declaree<ERoutageImpossibleSilencieux>(),
      Declaree<EInterruptionAttenteReponse>(),
      Declaree<TResultatBaseArticleInexistant>(),
      Declaree<TResultatBaseSuppressionImpossible>(),
      Declaree<TResultatBaseCreationImpossible>(),
      Declaree<TResultatBaseModificationImpossible>(),
      Declaree<TResultatBaseArticleParDefaut>(),
      Declaree<EExceptionArretServeurNecessaire>(),
      Declaree<EExceptionArretClientNecessaire>(),
      Declaree<EExceptionNet>(),
      Declaree<EExceptionAbandonUtilisateur>(),
      Declaree<EExceptionLectureStream>(),
      Declaree<EExceptionLectureFichier>(),
      Declaree<EExceptionFormatFichierInconnu>(),
      Declaree<EExceptionFichierManquant>(),
      Declaree<EExceptionAbandonLecture>(),
      Declaree<EExceptionAbandonLectureVersionUlterieure>(),
      Declaree<EExceptionAbandonEcriture>(),
      Declaree<EExceptionEcritureFichier>(),
      Declaree<EExceptionEcritureFichierPhysique>(),
      Declaree<EExceptionEcritureDisqueNonPret>(),
      Declaree<EExceptionVerrouillageFichier>(),
      Declaree<EExceptionControlePostLecture>(),
      Declaree<EExceptionControlePreEcriture>(),
      Declaree<EExceptionAbandonPourRecuperationBackup>(),
      Declaree<TRapportVerification>(),
      Declaree<TRapportVerificationListeNumeros>(),
      Declaree<EExceptionGestionFichierADistance>(),
      Declaree<EExceptionGFADDemandeEnregistrerSous>(),
      Declaree<EErreurActivationDesactivationServeur>(),
      Declaree<EErreurMiseEnServiceEmplacementBaseInaproprie>(),
      Declaree<EErreurArretMiseEnServiceClientsConnectesKel>(),
      Declaree<TSvcMajErreurVersionInexistante>(),
      Declaree<TSvcMajErreurSignature>(),
      Declaree<TEvenementNouvelleVersion>(),
      Declaree<TEvenementInstallationMajeure>(),
      // The delegations a server sends with their parameters.
      Declaree<TDelegationCASAS>(),
      Declaree<TParametresASDelegationCAS>(),
      Declaree<TDelegationEduConnectAS>(),
      Declaree<TParametresASDelegationEduConnect>(),
      Declaree<TDelegationWsFedAS>(),
      Declaree<TParametresASDelegationWsFed>(),
      Declaree<TDelegationSamlAS>(),
      Declaree<TParametresASDelegationSaml>(),
      // Raised and read by the stream form itself, never sent by a server.
      NonDeclaree<EExceptionSerializationNetDonnee>(),
      NonDeclaree<EExceptionDeserializationNetDonnee>(),
      NonDeclaree<EExceptionSerialisationArticle>(),
      NonDeclaree<EExceptionDeserialisationArticle>(),
      // An intermediate class is never sent as such.
      NonDeclaree<TResultatBaseInfosIndex>(),
  };
  // Every row must fail here, whatever its expected state. Without this pass, a class already
  // constructible for another reason would look as if the start had declared it.
  for (const ClasseDeclaree& c : classes)
    EXPECT_FALSE(test::ClasseConstructible(*c.classe)) << c.classe->nom << " before the start";

  // Declared again (a second start of the sequence), each class keeps one
  // entry: a name shared by two entries would find none.
  DeclarerMetaInfosProgramme();
  DeclarerMetaInfosProgramme();
  // The comparison works both ways: TResultat goes from not constructible to constructible, while
  // TResultatBaseInfosIndex must give false both times. EXPECT_EQ does not stop the loop, so one
  // run names each class that differs.
  for (const ClasseDeclaree& c : classes) EXPECT_EQ(test::ClasseConstructible(*c.classe), c.declaree) << c.classe->nom;
  // The server's file commands are known by name only.
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"IFSFichierCommandes"_qs));
}

}  // namespace
}  // namespace orvane
