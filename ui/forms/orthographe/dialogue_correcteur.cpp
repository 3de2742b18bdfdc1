/*
 * Holds the spelling state shared by the program's rich edits and words the HTML message for a
 * language that cannot be checked, the package text being passed in ready-made.
 */
#include "ui/forms/orthographe/dialogue_correcteur.h"

namespace orvane {

QString LangueCorrecteurCourante;
IPtr<IInstanciateurSpellRichEditDialog> InstanciateurCorrecteur;
bool CorrectionOrthographiqueActive = false;

QString PaquetDictionnaireLangue(const QString& langue) {
  const QString tag = langue.trimmed().toLower().replace(u'_', u'-');
  const QString base = tag.section(u'-', 0, 0);
  if (base.isEmpty()) return {};
  if (base == tag) return u"« hunspell-%1 »"_qs.arg(base);
  // For "fr_FR" the tag becomes "fr-fr" and the base "fr", so hunspell-fr and hunspell-fr-fr are
  // both named; a plain "fr" has already returned above.
  return u"« hunspell-%1 » ou « hunspell-%2 »"_qs.arg(base, tag);
}

QString TGenHTML::SpellCheckerNotSupported(const QString& langue, const QString& paquet) {
  QString texte = u"Le chargement du correcteur pour la langue « %1 » a échoué."_qs.arg(langue.toHtmlEscaped());
  texte += u"<br />"_qs;
  texte +=
      u"Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour sont "
      u"en attente."_qs;
  texte += u"<br />"_qs;
  texte += u"Installez le dictionnaire de la langue (paquet Debian %1) pour régler le problème."_qs.arg(
      paquet.toHtmlEscaped());
  return texte;
}

}  // namespace orvane
