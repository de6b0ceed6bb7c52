{
  "format": 1,
  "name": "Form1",
  "caption": "Form1",
  "left": 0.0,
  "top": 0.0,
  "width": 6000.0,
  "height": 4500.0,
  "controls": [
    {
      "class": "ShadowedLine",
      "name": "s1",
      "left": 0.0,
      "top": 0.0,
      "width": 1200.0,
      "height": 25.0,
      "properties": {
        "Mode": 1
      }
    }
  ]
}
