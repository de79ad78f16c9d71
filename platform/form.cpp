// form layer
