/*
 * Appends levelled lines of text to files that callers can reach through a trace's name. The
 * static functions look the name up in one program-wide list, guarded by a single mutex, and pass
 * the call to the trace found. Each write ends in EcrireLigne, which builds the whole line before
 * appending it. The list destroys the traces it still holds at the program's end, after which
 * lookups find nothing.
 */
#include "foundation/systeme/trace_simple.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/values/format_date_time.h"
#include "foundation/systeme/horloge_traces.h"
#include "platform/systeme/fichiers_systeme.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace orvane {

namespace {

// The program-wide list of simple traces (not owning them until the end of
// the program, when the traces still listed are destroyed).
class TListeTracesSimples : public TClasseFinalisable {
 public:
  // A local static, built at the first call, so traces created during static initialisation find
  // it ready.
  static std::mutex& Verrou() {
    static std::mutex verrou;
    return verrou;
  }
  // Created, and registered for finalisation, on first use; under the lock.
  static std::vector<TTraceSimple*>& Liste() {
    // This test and the creation have no lock of their own: callers must already hold Verrou.
    if (!liste_) {
      liste_ = new std::vector<TTraceSimple*>();
      Recenser<TListeTracesSimples>(cfFinalisationTardive);
    }
    return *liste_;
  }
  static void Finaliser() {
    if (!liste_) return;
    // Each destruction takes its trace out of the list.
    for (;;) {
      TTraceSimple* trace = nullptr;
      {
        // The lock covers only the read of the last entry: the trace's destructor takes the same
        // non-recursive mutex, so deleting under it would deadlock.
        std::lock_guard verrou(Verrou());
        if (liste_->empty()) break;
        trace = liste_->back();
      }
      delete trace;
    }
    delete liste_;
    liste_ = nullptr;
    // From here on Chercher and the destructor stay away from the list, which Liste would
    // otherwise create anew.
    detruite_ = true;
  }
  static bool Detruite() { return detruite_; }

 private:
  static inline std::vector<TTraceSimple*>* liste_ = nullptr;
  static inline bool detruite_ = false;
};

}  // namespace

TTraceSimple::TTraceSimple(const QString& nomTrace, const QString& nomFichier, bool traceDatee, int32_t nbNiveaux,
                           bool tracesDeControle)
    : FNomTrace(nomTrace),
      FNomFichierTrace(nomFichier),
      FNbNiveaux(nbNiveaux),
      FTraceDatee(traceDatee),
      FTracesControle(tracesDeControle) {
  TracerSi(SCreationTrace.Charger(), tracesDeControle, 1);
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  TListeTracesSimples::Liste().push_back(this);
}

TTraceSimple::~TTraceSimple() {
  Desactiver();
  if (TListeTracesSimples::Detruite()) return;
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  auto& liste = TListeTracesSimples::Liste();
  const auto it = std::find(liste.begin(), liste.end(), this);
  if (it != liste.end()) liste.erase(it);
}

TTraceSimple* TTraceSimple::Chercher(const QString& nomTrace) {
  if (TListeTracesSimples::Detruite()) return nullptr;
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  // Entries stand in creation order, so of two traces with one name the older answers until it is
  // destroyed.
  for (TTraceSimple* trace : TListeTracesSimples::Liste())
    if (trace->FNomTrace == nomTrace) return trace;
  return nullptr;
}

QString TTraceSimple::GetNomFichier() { return FNomFichierTrace; }

void TTraceSimple::Activer(int32_t niveau) {
  // The former level is kept because NotifierActivation compares the two: with control lines,
  // going from 1 to 2 writes "Trace activée (2).", from 2 to 2 nothing.
  const int32_t ancien = FNiveauActivation;
  FNiveauActivation = niveau;
  NotifierActivation(ancien, niveau);
}

void TTraceSimple::Desactiver() {
  if (FNiveauActivation == 0) return;
  // Written before the level drops: at 0, TracerSi would reject this line of level 1.
  TracerSi(STraceDesactivee.Charger(), FTracesControle, 1);
  FNiveauActivation = 0;
}

void TTraceSimple::Effacer() { plateforme::SupprimerFichier(GetNomFichier()); }

void TTraceSimple::Tracer(const QString& trace, int32_t niveau) {
  // Level 2 lets lines of levels 1 and 2 through and stops those of level 3.
  if (FNiveauActivation >= niveau) EcrireLigne(trace);
}

void TTraceSimple::FormatterEtTracer(const QString& motif, ArgumentsFormat arguments, int32_t niveau) {
  if (FNiveauActivation >= niveau) EcrireLigne(Format(motif, arguments));
}

void TTraceSimple::TracerSi(const QString& trace, bool condition, int32_t niveau) {
  if (condition && FNiveauActivation >= niveau) EcrireLigne(trace);
}

void TTraceSimple::NotifierActivation(int32_t ancien, int32_t nouveau) {
  if (!FTracesControle || ancien == nouveau) return;
  // Goes straight to EcrireLigne: when Activer moves from 1 to 0, the level is already 0 here and
  // Tracer would drop a line of level 1.
  EcrireLigne(nouveau <= 0 ? STraceDesactivee.Charger() : Format(STraceActivee, {nouveau}));
}

void TTraceSimple::EcrireLigne(const QString& texte) {
  try {
    const QString fichier = GetNomFichier();
    // A subclass may answer an empty name, which discards the line.
    if (fichier.isEmpty()) return;
    const QString indentation(FNiveauIndentation, u' ');
    const QString ligne =
        FTraceDatee
            ? Format(u"%s : %s%s\r\n",
                     {FormatDateTime(u"dd/mm/yyyy hh:nn:ss:zzz", MaintenantTraces(), ReglagesRegionauxCourants()),
                      indentation, texte})
            : Format(u"%s%s\r\n", {indentation, texte});
    // The folders made on the way and the file are the writer's own, never reached through another's link.
    plateforme::AjouterAuFichier(fichier, ligne.toUtf8());
  } catch (...) {
    // Tracing never fails its caller: the line is lost.
  }
}

void TTraceSimple::Activer(const QString& nomTrace, int32_t niveau) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Activer(niveau);
}

void TTraceSimple::Desactiver(const QString& nomTrace) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Desactiver();
}

void TTraceSimple::Effacer(const QString& nomTrace) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Effacer();
}

void TTraceSimple::Tracer(const QString& nomTrace, const QString& trace, int32_t niveau) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Tracer(trace, niveau);
}

void TTraceSimple::FormatterEtTracer(const QString& nomTrace, const QString& motif, ArgumentsFormat arguments,
                                     int32_t niveau) {
  // An unknown name costs only the lookup: the pattern is not formatted.
  if (TTraceSimple* t = Chercher(nomTrace)) t->FormatterEtTracer(motif, arguments, niveau);
}

void TTraceSimple::TracerSi(const QString& nomTrace, const QString& trace, bool condition, int32_t niveau) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->TracerSi(trace, condition, niveau);
}

}  // namespace orvane
