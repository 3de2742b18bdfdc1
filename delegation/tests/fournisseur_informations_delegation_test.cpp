// The information providers and their factories without a server: what a
// factory makes of each protocol's objects (and refuses of another's), the
// defaults of a provider still to be created, the certificate check of a
// plain address, the settings forms and the CAS model operations.
#include "delegation/fournisseur_informations_delegation.h"

#include "foundation/base/exceptions.h"
#include "foundation/network/verification_certificat_serveur.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;

// Makes a QObject named after the provider it is given.
class TFrameEssai : public TObjetInterfacable, public IFournisseurFrameConfigurationDelegation {
 public:
  TFrameEssai() : TObjetInterfacable(true) {}
  // The name is read when the form is built, so objectName tells a test which provider was passed
  // and what it was called at that moment. The QObject has no parent, so the caller must delete
  // it.
  QObject* CreerFrameConfiguration(IFournisseurInformationDelegation* fournisseur) override {
    auto* frame = new QObject;
    frame->setObjectName(fournisseur->GetNom());
    return frame;
  }

 protected:
  // Answers for the form provider interface first and leaves the other identifiers to the base
  // class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurFrameConfigurationDelegation>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// One row per protocol, with its factory, makers for its delegation and parameter objects, and the
// class that a created provider must have. The tests loop over the rows so that each protocol
// meets the same expectations; a further protocol needs only a further row.
struct Protocole {
  const char* nom;
  TypeDelegationAuthentification protocole;
  // The argument is the form provider handed to the factory; with null, the providers that the
  // factory makes have no form.
  std::function<IPtr<IInstanciateurFournisseurInformationDelegation>(IFournisseurFrameConfigurationDelegation*)>
      instanciateur;
  std::function<IPtr<TDelegationAuthentificationAS>(const QString& url)> delegation;
  std::function<IPtr<TParametresASDelegationAuthentification>(const QString& url)> parametres;
  // Compared for equality with ClassType, so a provider of a base or derived class does not pass.
  TClass classeFournisseur;
};

// Builds the protocol's own delegation class and returns it through the common base. The protocol
// is passed in and not deduced from TDelegation, so the two must agree in each row of the table.
template <class TDelegation>
IPtr<TDelegationAuthentificationAS> Delegation(TypeDelegationAuthentification protocole, const QString& url) {
  IPtr<TDelegation> d(Creer<TDelegation>());
  d->Protocole = protocole;
  d->UrlDeService = url;
  return d;
}

// Built at the first call and then shared by the tests. The rows hold functions and not objects,
// so each call makes a fresh delegation or parameter set and nothing changed by one test is seen
// by another.
const std::vector<Protocole>& Protocoles() {
  static const std::vector<Protocole> table = {
      {"CAS", daCAS,
       [](IFournisseurFrameConfigurationDelegation* f) {
         return IPtr<IInstanciateurFournisseurInformationDelegation>(
             Creer<TInstanciateurFournisseurInformationsCasKelSimple>(nullptr, f));
       },
       [](const QString& url) { return Delegation<TDelegationCASAS>(daCAS, url); },
       [](const QString& url) {
         return IPtr<TParametresASDelegationAuthentification>(Creer<TParametresASDelegationCAS>(true, url));
       },
       ClasseDe<TFournisseurInformationsCasKelSimple>()},
      {"WS-Federation", daWsFed,
       [](IFournisseurFrameConfigurationDelegation* f) {
         return IPtr<IInstanciateurFournisseurInformationDelegation>(
             Creer<TInstanciateurFournisseurInformationsWsFed>(nullptr, f));
       },
       [](const QString& url) { return Delegation<TDelegationWsFedAS>(daWsFed, url); },
       [](const QString& url) {
         return IPtr<TParametresASDelegationAuthentification>(Creer<TParametresASDelegationWsFed>(true, url));
       },
       ClasseDe<TFournisseurInformationsWsFed>()},
      {"SAML", daSAML,
       [](IFournisseurFrameConfigurationDelegation* f) {
         return IPtr<IInstanciateurFournisseurInformationDelegation>(
             Creer<TInstanciateurFournisseurInformationsSaml>(nullptr, f));
       },
       [](const QString& url) { return Delegation<TDelegationSamlAS>(daSAML, url); },
       [](const QString& url) {
         return IPtr<TParametresASDelegationAuthentification>(Creer<TParametresASDelegationSaml>(true, url));
       },
       ClasseDe<TFournisseurInformationsSaml>()},
  };
  return table;
}

TEST(FournisseurInformationsDelegation, UneFabriqueParProtocole) {
  const IPtr<IFournisseurFrameConfigurationDelegation> frame(Creer<TFrameEssai>());
  for (const Protocole& p : Protocoles()) {
    SCOPED_TRACE(p.nom);
    // Two factories of the same protocol, without and with a form provider, to show that only the
    // second one's providers give a form.
    const IPtr<IInstanciateurFournisseurInformationDelegation> sans = p.instanciateur(nullptr);
    const IPtr<IInstanciateurFournisseurInformationDelegation> avec = p.instanciateur(frame.get());
    // A null delegation is answered with a null provider, whereas a delegation of another protocol
    // raises, as the end of the loop checks.
    EXPECT_EQ(sans->CreerNouveauFournisseur(nullptr), nullptr);

    // A new provider: null identifier, empty name, the delegation's address, no form without a form provider.
    const IPtr<TDelegationAuthentificationAS> d = p.delegation(u"https://srv/edt"_qs);
    const IPtr<IFournisseurInformationDelegation> nouveau = sans->CreerNouveauFournisseur(d.get());
    ASSERT_NE(nouveau, nullptr);
    // The cast to TObject reaches the run-time class behind the interface pointer.
    EXPECT_EQ(dynamic_cast<TObject*>(nouveau.get())->ClassType(), p.classeFournisseur);
    EXPECT_EQ(nouveau->GetProtocole(), p.protocole);
    EXPECT_EQ(nouveau->GetIdParametres(), TGUID());
    EXPECT_TRUE(nouveau->GetNom().isEmpty());
    EXPECT_EQ(nouveau->GetOptionComplementaire(), 0);
    EXPECT_TRUE(nouveau->GetEspacesComplementaires().EstVide());
    EXPECT_EQ(nouveau->CreerFrameParametres(), nullptr);

    // A provider copies its parameter object; its form comes from the form provider.
    const IPtr<TParametresASDelegationAuthentification> q = p.parametres(u"https://srv/edt/delegation"_qs);
    // The identifier, name, mode and space differ from the values of a new provider, so the reads
    // below pass only if they were taken from this object.
    q->IdParametres = TGUID::Parse("{11111111-2222-4333-8444-555555555555}");
    q->Nom = u"ENT"_qs;
    q->ModesDeLogin.Inclure(TypeModeDeLogin::ML_ModeEnseignant);
    q->Espaces.Inclure(3);
    const IPtr<IFournisseurInformationDelegation> f = avec->CreerFournisseur(q.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetIdParametres(), q->IdParametres);
    EXPECT_EQ(f->GetNom(), u"ENT"_qs);
    EXPECT_TRUE(f->GetModesDeLogin().Contient(TypeModeDeLogin::ML_ModeEnseignant));
    EXPECT_TRUE(f->GetEspaces().Contient(3));
    // Renames the provider after its creation. The parameter object keeps "ENT", while the form
    // made next bears the new name, so it is built from the provider's own copy.
    f->SetNom(u"ENT régional"_qs);
    EXPECT_EQ(q->Nom, u"ENT"_qs);
    // The form has no parent, so the test owns it.
    const std::unique_ptr<QObject> forme(f->CreerFrameParametres());
    ASSERT_NE(forme, nullptr);
    EXPECT_EQ(forme->objectName(), u"ENT régional"_qs);

    // Another protocol's objects are refused.
    for (const Protocole& autre : Protocoles()) {
      // With three protocols this leaves 3 x 2 = 6 ordered pairs, each tried with both creation
      // calls.
      if (autre.protocole == p.protocole) continue;
      SCOPED_TRACE(autre.nom);
      // The address is empty because the refusal depends on the type of the object, not on its
      // content.
      EXPECT_THROW(sans->CreerFournisseur(autre.parametres(QString()).get()), EIntfCastError);
      EXPECT_THROW(sans->CreerNouveauFournisseur(autre.delegation(QString()).get()), EIntfCastError);
    }
  }
}

// Each protocol's provider checks its service address: a plain one is
// refused before any TLS exchange; the base checks nothing.
TEST(FournisseurInformationsDelegation, VerifierCertificatRefuseUneAdresseNonHttps) {
  for (const Protocole& p : Protocoles()) {
    // Another scheme, no scheme and an empty address: with three protocols that makes nine checks,
    // and each expects the same message.
    for (const QString& url : {u"http://srv/edt"_qs, u"srv/edt"_qs, QString()}) {
      SCOPED_TRACE(std::string(p.nom) + " " + url.toStdString());
      const IPtr<TDelegationAuthentificationAS> d = p.delegation(url);
      const IPtr<IFournisseurInformationDelegation> f = p.instanciateur(nullptr)->CreerNouveauFournisseur(d.get());
      try {
        // A try block and not EXPECT_THROW, because the message is compared as well; ADD_FAILURE
        // catches the case where the call returns normally.
        f->VerifierCertificat(nullptr);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), SUrlNonHttps.Charger());
      }
    }
  }
  const IPtr<TFournisseurInformationsDelegation> base(Creer<TFournisseurInformationsDelegation>(
      TGUID(), QString(), false, TypeModesDeLogin(), 0, TypeOrdinauxEspaces(), TypeOrdinauxEspaces(), nullptr));
  EXPECT_NO_THROW(base->VerifierCertificat(nullptr));
}

// The CAS provider has no configuration model: an empty list, no
// personalised settings, a zeroed record (not the defaults); the product
// family's provider puts its simple frame into the dialog, the plain one not.
TEST(FournisseurInformationsDelegation, ModelesEtFicheCas) {
  const IPtr<TParametresASDelegationCAS> q(Creer<TParametresASDelegationCAS>(true, u"https://srv/edt"_qs));
  const IPtr<TFournisseurInformationsCas> cas(Creer<TFournisseurInformationsCas>(nullptr, q.get(), nullptr));
  const TypeInfosModelesConfiguration infos = cas->GetInfosModelesConfiguration();
  EXPECT_TRUE(infos.Modeles.empty());
  EXPECT_EQ(infos.IDModeleActif, 0u);
  EXPECT_FALSE(infos.ModeleActifModifie);
  EXPECT_FALSE(infos.EstAJour);
  EXPECT_EQ(infos.Date, 0.0);
  TypeParamAuthCas p;
  // Loads the defaults before ParamAuthCasDuModele is called, so that the false and empty fields
  // read afterwards are its doing and not the state of a record left untouched.
  p.Initialiser();
  EXPECT_FALSE(cas->ParametresPersonnalises(p, 3));
  cas->ParamAuthCasDuModele(p, 3);
  EXPECT_FALSE(p.ConfigStandard);
  EXPECT_FALSE(p.DirectToutLeTemps);
  EXPECT_TRUE(p.NomsAttributs[TypeAttributUtilisateurCas::aucLogin].isEmpty());

  QObject parent;
  // Until a dialog creator is installed, the provider has no dialog to give and answers null.
  EXPECT_EQ(cas->CreerFicheConfiguration(&parent, true), nullptr);
  QStringList notes;
  // Both creators note their calls in order in a local list captured by reference. The dialog
  // becomes a child of the parent it receives, which then deletes it.
  InstallerCreationFicheConfigurationCas([&](TFournisseurInformationsCas*, QObject* p, bool lectureSeule) {
    notes << u"fiche %1"_qs.arg(lectureSeule);
    return new QObject(p);
  });
  InstallerCreationFrameCasKelSimple([&](QObject* fiche, QObject*, const QString&, bool lectureSeule) {
    notes << u"frame %1 %2"_qs.arg(fiche != nullptr).arg(lectureSeule);
  });
  const IPtr<TFournisseurInformationsCasKelSimple> kel(
      Creer<TFournisseurInformationsCasKelSimple>(nullptr, q.get(), nullptr));
  // The plain provider opens a writable dialog and notes "fiche 0". The product family's one opens
  // it read-only and notes "fiche 1", then "frame 1 1": the first 1 says that the dialog existed
  // when the frame was added, the second that it is read-only.
  EXPECT_NE(cas->CreerFicheConfiguration(&parent, false), nullptr);
  EXPECT_NE(kel->CreerFicheConfiguration(&parent, true), nullptr);
  // The installed creators would outlive this test with a reference to its local list, so empty
  // functions replace them before the list goes out of scope.
  InstallerCreationFicheConfigurationCas({});
  InstallerCreationFrameCasKelSimple({});
  EXPECT_EQ(notes, (QStringList{u"fiche 0"_qs, u"fiche 1"_qs, u"frame 1 1"_qs}));
}

}  // namespace
}  // namespace orvane
