// The update client that the program uses (IClientSvcMaj) over the
// low-level client of the service's pipe: it forwards what the low-level
// client answers, gives the service's journal to the event-journal view,
// and adds the two update procedures, looking for the latest version and
// offering one given version. The variants decide how: the graphical ones
// ask the administrator (client_svc_maj_graphique.h), the non-graphical
// ones act by themselves and let failures go up when somebody asked.
//
//   IPtr<IClientSvcMajSecondaire> c(Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau.get()));
//   c->ProposerVersion(TypeVersion{2024, 3, 0, 1}, true, true);   // true: the service stops the program
//
// Main thread only.
#pragma once

#include "contrats/interface_client_svc_maj.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SExtractionJournalSvcMajNonImplementee, "Extraction sur ce journal non implémentée");

// The interval given to InstallerVersionAEchoue by the automatic updates.
inline constexpr int32_t kIntervalleEchecInstallationSvcMaj = 5;

// A version of exactly four numbers whose fourth is 128 or more is of the
// second series; the others of the first.
bool EstVersionSecondeSerie(const TypeVersion& version);
bool MemeSerieVersions(const TypeVersion& a, const TypeVersion& b);

class TClientSvcMaj : public TObjetInterfacable, public virtual IClientSvcMaj {
 public:
  explicit TClientSvcMaj(IClientBasNiveauSvcMaj* basNiveau);
  ~TClientSvcMaj() override;

  // The service's journal loaded into a document (nil when the text is no XML).
  TDocumentDom JournalEvenements(const QStringList& categories, int32_t indiceJournal) override;
  // Raises "Extraction sur ce journal non implémentée".
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;

  bool EstPretAServir() override { return FBasNiveau->EstPretAServir(); }
  bool ServiceTelechargementAccessible() override { return FBasNiveau->ServiceTelechargementAccessible(); }
  TypeParamClientSvcMaj GetParam() override { return FBasNiveau->GetParam(); }
  void SetParam(const TypeParamClientSvcMaj& param) override { FBasNiveau->SetParam(param); }
  IPtr<IInformationApplication> GetInformationApplication() override { return FBasNiveau->GetInformationApplication(); }
  TypeVersion GetMeilleureVersion() override { return FBasNiveau->GetMeilleureVersion(); }
  void SetMeilleureVersion(const TypeVersion& version) override { FBasNiveau->SetMeilleureVersion(version); }
  void Demarrer() override { FBasNiveau->Demarrer(); }
  void AttendreConnexionServiceMaj() override { FBasNiveau->AttendreConnexionServiceMaj(); }
  // The latest version when the parameters follow it, else the best known
  // one offered as asked by the administrator.
  bool VerifierMaj() override;
  bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                     int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) override {
    return FBasNiveau->MajProgrammee(produit, genreApp, version, nbSecondesAvantMaj, natureDelai);
  }
  void Abonner(IAbonneClientSvcMaj* abonne) override { FBasNiveau->Abonner(abonne); }
  void Desabonner(IAbonneClientSvcMaj* abonne) override { FBasNiveau->Desabonner(abonne); }
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FBasNiveau; }

  // Asks the service for the latest version and installs it when wanted;
  // automatique: nobody asked. True when the program is stopped to install.
  virtual bool RechercherDerniereVersion(bool automatique) = 0;
  // Offers that version (see IClientSvcMajSecondaire).
  virtual bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  IClientBasNiveauSvcMaj* BasNiveau() const { return FBasNiveau.get(); }
  // The running program's version.
  TypeVersion VersionActuelle();
  bool MajDemarrage() { return FBasNiveau->GetParam().MajDemarrage; }
  // Raises the low-level client's refusal to stop as an exception.
  void ExigerArretPossible();
  // The end of both procedures: stopped for the update, or the scheduled
  // notice wanted again.
  bool Conclure();

 private:
  IPtr<IClientBasNiveauSvcMaj> FBasNiveau;
};

// Acts by itself: installs when the update mode runs or somebody asked, and
// in the automatic cases only with MajDemarrage and no recent failure.
// Failures go up when somebody asked, and are swallowed otherwise.
class TClientSvcMajNonGraphique : public TClientSvcMaj {
 public:
  using TClientSvcMaj::TClientSvcMaj;
  bool RechercherDerniereVersion(bool automatique) override;
  bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) override;

 private:
  // Downloads when needed, then installs.
  void Installer(const TypeVersion& version, bool disponible);
};

// The update mode's client: no compatible version is ever started.
class TClientSvcMajNonGraphiqueSecondaire : public TClientSvcMajNonGraphique, public IClientSvcMajSecondaire {
 public:
  using TClientSvcMajNonGraphique::TClientSvcMajNonGraphique;
  bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) override {
    return TClientSvcMajNonGraphique::ProposerVersion(version, facultative, automatique);
  }
  // Always false.
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
