// Simple traces: named, leveled trace files that any code can write to by
// name. A trace is inactive (level 0) until Activer; a line is written when
// the trace's level reaches the line's. Each line is appended to the file in
// one write (the file and its folders are created at the first line), so
// writers of several threads or processes never lose or mix lines. Dated
// lines read "dd/mm/yyyy hh:nn:ss:zzz : text\r\n".
//
//   TTraceSimple* t = new TTraceSimple(u"TracesMaJ"_qs, fichier, true, 1, true);
//   TTraceSimple::Activer(u"TracesMaJ"_qs, 1);               // "Trace activée (1)."
//   TTraceSimple::Tracer(u"TracesMaJ"_qs, u"Début"_qs, 1);
//
// The named traces of the system live under the data folder's "Journaux":
// "DebugSessions" (SessionsUtilisateurs/Sessions.traces) and "TracesMaJ"
// (TracesMaj/MisesAJour.traces), created by their owners.
//
// Every trace enters the program-wide list at creation and leaves it at
// destruction; the traces still listed when the program ends are destroyed
// then (an active trace with control lines ends with "Trace désactivée.").
// Creation and destruction belong to the main thread; writing may come
// from any thread. Nothing raises for a file problem: the line is lost.
#pragma once

#include "foundation/base/format.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(STraceActivee, "Trace activée (%d).");
OV_TEXTE_RESSOURCE(STraceDesactivee, "Trace désactivée.");
OV_TEXTE_RESSOURCE(SCreationTrace, "Création de la trace ...");

class TTraceSimple : public TObject {
 public:
  TTraceSimple(const QString& nomTrace, const QString& nomFichier, bool traceDatee, int32_t nbNiveaux,
               bool tracesDeControle);
  // Desactiver, then leaves the list.
  ~TTraceSimple() override;

  // Sets the level, then NotifierActivation with the former and the new one.
  void Activer(int32_t niveau);
  // When active, writes "Trace désactivée." (with control lines), then level 0.
  void Desactiver();
  // Deletes the trace file.
  void Effacer();
  // Writes the text when the level reaches niveau.
  void Tracer(const QString& trace, int32_t niveau);
  // Formats and writes when the level reaches niveau (not formatted otherwise).
  void FormatterEtTracer(const QString& motif, ArgumentsFormat arguments, int32_t niveau);
  // Writes when condition is true and the level reaches niveau.
  void TracerSi(const QString& trace, bool condition, int32_t niveau);

  // The same on the first listed trace of that name (exact); nothing when there is none.
  static void Activer(const QString& nomTrace, int32_t niveau);
  static void Desactiver(const QString& nomTrace);
  static void Effacer(const QString& nomTrace);
  static void Tracer(const QString& nomTrace, const QString& trace, int32_t niveau);
  static void FormatterEtTracer(const QString& nomTrace, const QString& motif, ArgumentsFormat arguments,
                                int32_t niveau);
  static void TracerSi(const QString& nomTrace, const QString& trace, bool condition, int32_t niveau);
  // The first listed trace of that name, or nullptr.
  static TTraceSimple* Chercher(const QString& nomTrace);

  int32_t Niveau() const { return FNiveauActivation; }
  const QString& NomTrace() const { return FNomTrace; }
  int32_t NbNiveaux() const { return FNbNiveaux; }
  QString NomFichier() { return GetNomFichier(); }
  bool TraceDatee() const { return FTraceDatee; }
  void SetTraceDatee(bool datee) { FTraceDatee = datee; }

 protected:
  virtual QString GetNomFichier();
  // With control lines and a change of level: "Trace désactivée." for a
  // level of 0 or less, else "Trace activée (%d).", whatever the level.
  virtual void NotifierActivation(int32_t ancien, int32_t nouveau);

 private:
  void EcrireLigne(const QString& texte);

  QString FNomTrace;
  QString FNomFichierTrace;
  int32_t FNbNiveaux;
  int32_t FNiveauActivation = 0;
  int32_t FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};

}  // namespace orvane
