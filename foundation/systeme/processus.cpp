#include "foundation/systeme/processus.h"

#include "foundation/base/format.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"

#include <QFile>

#include <cerrno>

namespace orvane {

namespace {

bool EstAdresse(const QString& fichier) {
  const qsizetype deuxPoints = fichier.indexOf(u':');
  if (deuxPoints <= 1) return false;
  for (qsizetype i = 0; i < deuxPoints; ++i) {
    const QChar c = fichier[i];
    if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) return false;
  }
  return true;
}

// Enables the windows again on every way out.
class FenetresDesactivees {
 public:
  explicit FenetresDesactivees(IAttente* attente) : attente_(attente) {
    if (attente_) liste_ = attente_->DesactiverFenetres();
  }
  ~FenetresDesactivees() {
    if (attente_) attente_->ReactiverFenetres(liste_);
  }
  FenetresDesactivees(const FenetresDesactivees&) = delete;
  FenetresDesactivees& operator=(const FenetresDesactivees&) = delete;

 private:
  IAttente* attente_;
  void* liste_ = nullptr;
};

// Ends the process and waits for it to go.
void Terminer(THandle handle) {
  plateforme::TerminerProcessus(handle);
  plateforme::RecolterProcessus(handle);
}

}  // namespace

TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(IHandle* AProcessus, int64_t ADelai)
    : TObjetInterfacable(true), FProcessus(AProcessus) {
  if (ADelai > 0) FEcheance = CompteurCourant() + ADelai;
}

bool TConditionAttenteFinProcessus::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionAttenteFinProcessus>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TConditionAttenteFinProcessus::EstAtteinte(bool AArretDemande, bool /*AAvantBlocage*/) {
  if (FAtteinte) return true;
  const THandle handle = FProcessus ? FProcessus->GetHandle() : kHandleInvalide;
  bool termine = false;
  uint32_t code = 0;
  if (!plateforme::LireCodeSortieProcessus(handle, termine, code)) {
    // A process that cannot be asked any more has nothing left to wait for.
    FAtteinte = true;
  } else if (termine) {
    FExitCode = code;
    FAtteinte = true;
    plateforme::RecolterProcessus(handle);
  } else if (AArretDemande) {
    FInterrompu = true;
    FAtteinte = true;
    Terminer(handle);
  } else if (FEcheance != std::numeric_limits<TypeInstantCompteur>::max() && CompteurCourant() > FEcheance) {
    FDelaiDepasse = true;
    FExitCode = kCodeSortieDelaiDepasse;
    FAtteinte = true;
    Terminer(handle);
  }
  return FAtteinte;
}

TypeResultatAttenteFinProcessus TConditionAttenteFinProcessus::GetResultat() {
  return {FAtteinte, FExitCode, FDelaiDepasse, FInterrompu};
}

bool LancerProcessus(const QString& AFichier, const QStringList& AParametres, const QString& ADossier,
                     const QString& AVerbe, bool AAvecParametres, TypeAffichage, bool ALeverException, QObject*,
                     IHandle* AHandleProcessus) {
  const std::string fichier = QFile::encodeName(AFichier).toStdString();
  const bool programme = AVerbe.compare(u"explore"_qs, Qt::CaseInsensitive) != 0 && !EstAdresse(AFichier) &&
                         plateforme::EstProgramme(fichier);
  bool ok;
  if (programme) {
    plateforme::TypeLancement lancement;
    lancement.programme = fichier;
    lancement.arguments.push_back(fichier);
    if (AAvecParametres)
      for (const QString& p : AParametres) lancement.arguments.push_back(p.toStdString());
    lancement.dossier = QFile::encodeName(ADossier).toStdString();
    int handle = plateforme::kHandleInvalide;
    ok = plateforme::LancerProgramme(lancement, AHandleProcessus ? &handle : nullptr);
    if (ok && AHandleProcessus) AHandleProcessus->SetHandle(handle);
  } else {
    ok = plateforme::OuvrirAvecApplicationParDefaut(fichier);
  }
  if (ok) return true;
  const int32_t code = DerniereErreurSysteme();
  if (ALeverException) throw Exception(SImpossibleLancer, {AFichier, code, TexteSysteme(code)});
  return false;
}

bool LancerProcessusEtAttendre(const QString& AFichier, const QStringList& AParametres, const QString& ADossier,
                               const QString& AVerbe, bool AAvecParametres, TypeAffichage AAffichage,
                               bool ALeverException, QObject* AFenetreParent, uint32_t& AExitCode, IAttente* AAttente,
                               int64_t ADelai) {
  AExitCode = 0;
  FenetresDesactivees fenetres(AAttente);
  IPtr<IHandle> processus = CreerObjHandle(kHandleInvalide);
  if (!LancerProcessus(AFichier, AParametres, ADossier, AVerbe, AAvecParametres, AAffichage, ALeverException,
                       AFenetreParent, processus.get()))
    return false;
  const THandle handle = processus->GetHandle();
  if (handle == kHandleInvalide) return false;

  if (AAttente) {
    IPtr<TConditionAttenteFinProcessus> condition = Creer<TConditionAttenteFinProcessus>(processus.get(), ADelai);
    AAttente->Attendre(condition.get(), 1000);
    const TypeResultatAttenteFinProcessus resultat = condition->GetResultat();
    if (resultat.Interrompu) throw ExceptionArretApplication();
    AExitCode = resultat.ExitCode;
    return !resultat.DelaiDepasse;
  }

  if (plateforme::AttendreProcessus(handle, ADelai > 0 ? ADelai : plateforme::kDelaiInfiniProcessus) != 1) {
    AExitCode = kCodeSortieDelaiDepasse;
    Terminer(handle);
    return false;
  }
  bool termine = false;
  uint32_t code = 0;
  plateforme::LireCodeSortieProcessus(handle, termine, code);
  plateforme::RecolterProcessus(handle);
  AExitCode = code;
  return true;
}

void OuvrirDansExplorateur(const QString& AChemin) {
  QString dossier = AChemin;
  if (!AChemin.endsWith(u'/')) {
    const qsizetype separateur = AChemin.lastIndexOf(u'/');
    dossier = separateur < 0 ? u"."_qs : AChemin.left(separateur + 1);
  }
  LancerProcessus(dossier, {}, QString(), u"explore"_qs, false, kAffichageMontrer, true);
}

bool ExecuterShell(const QString& AFichier, const QString& AVerbe) {
  return LancerProcessus(AFichier, {}, QString(), AVerbe, false, kAffichageNormal, false);
}

}  // namespace orvane
