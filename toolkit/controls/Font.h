#pragma once
// A font object that windows and controls share: a change to it shows on every
// control that was handed this very object.

#include <QFont>
#include <QObject>
#include <memory>

namespace toolkit {

class Font : public QObject {
  Q_OBJECT
 public:
  explicit Font(const QFont &font = QFont());

  QString name() const { return font_.family(); }
  void setName(const QString &name);
  double size() const { return font_.pointSizeF(); }
  void setSize(double points);  // fails for sizes of 0 or less
  void setItalic(bool italic);
  // CSS-style weight (100..900: 400 regular, 700 bold).
  void setWeight(int weight);

  // The QFont to draw with; a named face that is not installed falls back to a similar one.
  QFont toQFont() const;

 Q_SIGNALS:
  void changed();

 private:
  QFont font_;
  bool named_ = false;
};

using FontPtr = std::shared_ptr<Font>;  // also declared where only the pointer is needed

}  // namespace toolkit
