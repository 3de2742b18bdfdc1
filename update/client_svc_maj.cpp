/*
 * Decides whether a newer version gets installed and, in the non-graphical variant, carries it out
 * without asking. Both procedures record the version found or offered as the best one, compare it
 * with the running version, make sure the program may stop, then download if needed and install.
 * The low-level client does the work and is the only state kept here. Procedures that reach
 * Conclure return true only when the program is stopped for the update.
 */
#include "update/client_svc_maj.h"

#include "foundation/base/exceptions.h"
#include "update/journal_svc_maj.h"

namespace orvane {

namespace {
constexpr uint32_t kDebutSecondeSerie = 128;
}  // namespace

// {2024, 3, 0, 128} is of the second series; {2024, 3, 0, 127} and the three-number {2024, 3, 128}
// are of the first.
bool EstVersionSecondeSerie(const TypeVersion& version) {
  return version.Numeros.size() == 4 && version.Numeros[3] >= kDebutSecondeSerie;
}

bool MemeSerieVersions(const TypeVersion& a, const TypeVersion& b) {
  return EstVersionSecondeSerie(a) == EstVersionSecondeSerie(b);
}

// ---- TClientSvcMaj

TClientSvcMaj::TClientSvcMaj(IClientBasNiveauSvcMaj* basNiveau) : TObjetInterfacable(true), FBasNiveau(basNiveau) {}

TClientSvcMaj::~TClientSvcMaj() = default;

bool TClientSvcMaj::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMaj>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TDocumentDom TClientSvcMaj::JournalEvenements(const QStringList& categories, int32_t indiceJournal) {
  return DocumentJournalSvcMaj(FBasNiveau->GetJournal(categories.join(u','), indiceJournal));
}

TDocumentDom TClientSvcMaj::ExtractionJournal(const TypeTableauChampsDescripteur&) {
  throw Exception(SExtractionJournalSvcMajNonImplementee);
}

bool TClientSvcMaj::VerifierMaj() {
  // Both ways pass automatique as false, so the non-graphical client lets a failure reach the
  // caller.
  if (GetParam().OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion)) return RechercherDerniereVersion(false);
  return ProposerVersion(GetMeilleureVersion(), true, false);
}

TypeVersion TClientSvcMaj::VersionActuelle() {
  const IPtr<IInformationApplication> identite = GetInformationApplication();
  return identite ? identite->Version() : TypeVersion();
}

void TClientSvcMaj::ExigerArretPossible() {
  QString raison;
  if (!FBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
}

bool TClientSvcMaj::Conclure() {
  const bool arrete = FBasNiveau->EstArretePourMaj();
  // Only a program that goes on running needs the notice.
  if (!arrete) FBasNiveau->SetNotificationMajProgrammee(true);
  return arrete;
}

// ---- TClientSvcMajNonGraphique

void TClientSvcMajNonGraphique::Installer(const TypeVersion& version, bool disponible) {
  if (!disponible) BasNiveau()->TelechargerVersion(version);
  BasNiveau()->InstallerVersion(version);
}

bool TClientSvcMajNonGraphique::RechercherDerniereVersion(bool automatique) {
  try {
    const TypeVersion actuelle = VersionActuelle();
    const TypeVersion derniere = BasNiveau()->ChercherDerniereVersionEx(!automatique);
    SetMeilleureVersion(derniere);
    if (derniere > actuelle) {
      // An automatic search outside the update mode needs MajDemarrage, and the past failure is
      // looked up only then.
      const bool installer =
          BasNiveau()->EstModeMaj() || !automatique ||
          (MajDemarrage() && !BasNiveau()->InstallerVersionAEchoue(derniere, kIntervalleEchecInstallationSvcMaj));
      if (installer) {
        ExigerArretPossible();
        Installer(derniere, BasNiveau()->VersionDisponible(derniere));
      }
    }
  } catch (const std::exception&) {
    // A swallowed failure still goes through Conclure, so the notice is set again.
    if (!automatique) throw;
  }
  return Conclure();
}

bool TClientSvcMajNonGraphique::ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) {
  SetMeilleureVersion(version);
  const TypeVersion actuelle = VersionActuelle();
  // A version of the other series is refused even when newer: {2024, 3, 0, 130} is not offered to
  // {2024, 3, 0, 5}. The refusal also switches the notice off.
  if (!(version > actuelle) || !MemeSerieVersions(version, actuelle)) {
    BasNiveau()->SetNotificationMajProgrammee(false);
    return false;
  }
  try {
    // Asked first because it decides both whether to download and, below, whether an automatic
    // optional version is installed at all: a mandatory one may be downloaded, an optional one
    // must already be there.
    const bool disponible = BasNiveau()->VersionDisponible(version);
    ExigerArretPossible();
    if (BasNiveau()->EstModeMaj() || !automatique) {
      Installer(version, disponible);
    } else if (MajDemarrage() && (disponible || !facultative) &&
               !BasNiveau()->InstallerVersionAEchoue(version, kIntervalleEchecInstallationSvcMaj)) {
      Installer(version, disponible);
    }
  } catch (const std::exception&) {
    if (!automatique) throw;
  }
  return Conclure();
}

// ---- TClientSvcMajNonGraphiqueSecondaire

bool TClientSvcMajNonGraphiqueSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) || TClientSvcMaj::GetInterface(iid, objet);
}

}  // namespace orvane
